/*
 * Checks the helpers that create game objects and components, look them up by name under a parent,
 * and move them in world space. A minimal component with one integer shows whether a result was
 * copied from a template, newly made or reused. The runtime is reset around each test, so objects
 * do not carry over.
 */
#include <gtest/gtest.h>

#include "common/Entity.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"

using engine::GameObject;
using game::Entity;

namespace {

class Tag : public engine::ComponentOf<Tag> {
public:
    int value = 0;
};

class EntityTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Runtime::ResetForTests(); }
    void TearDown() override { engine::Runtime::ResetForTests(); }
};

}  // namespace

TEST_F(EntityTest, CreateCopiesATemplateOrAddsAFreshComponent) {
    GameObject* holder = GameObject::Create("Templates");
    // The inactive holder keeps the template inactive in the hierarchy, while the copy becomes
    // active because it is placed under an active parent.
    holder->SetActive(false);
    Tag* tmpl = GameObject::Create("TagTemplate", holder)->AddComponent<Tag>();
    tmpl->value = 7;
    tmpl->transform()->localPosition = {3, 4, 0};
    GameObject* parent = GameObject::Create("Parent");
    // The offset parent separates local from world placement: the copy keeps local x 3, which puts
    // it at world x 103.
    parent->transform()->localPosition = {100, 0, 0};

    Tag* copy = Entity::Create(parent, tmpl, "Copy");
    EXPECT_EQ(copy->gameObject()->name, "Copy");
    EXPECT_EQ(copy->gameObject()->parent(), parent);
    EXPECT_EQ(copy->value, 7);
    EXPECT_EQ(copy->transform()->localPosition, (engine::Vec3{3, 4, 0})) << "local placement kept";
    EXPECT_TRUE(copy->gameObject()->activeInHierarchy());

    Tag* fresh = Entity::Create<Tag>(nullptr, "Fresh");
    EXPECT_EQ(fresh->value, 0);
    EXPECT_EQ(fresh->gameObject()->parent(), nullptr);
}

TEST_F(EntityTest, GetOrCreateReusesTheDirectChildOfThatName) {
    GameObject* parent = GameObject::Create("Parent");
    Tag* first = Entity::GetOrCreate<Tag>(parent, "Item");
    EXPECT_EQ(Entity::GetOrCreate<Tag>(parent, "Item"), first);
    EXPECT_EQ(parent->childCount(), 1);

    GameObject* plain = Entity::GetOrCreate(parent, "Plain");
    EXPECT_EQ(Entity::GetOrCreate(parent, "Plain"), plain);
    // "Plain" exists without a Tag, so the component is added to that object instead of to a new
    // child.
    Tag* added = Entity::GetOrCreate<Tag>(parent, "Plain");
    EXPECT_EQ(added->gameObject(), plain) << "no second object under the same name";

    GameObject* a = Entity::GetOrCreate(nullptr, "Root");
    EXPECT_NE(Entity::GetOrCreate(nullptr, "Root"), a) << "no parent: always a new root";
}

TEST_F(EntityTest, SetCoordinatesReplaceOneWorldComponent) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->localPosition = {10, 20, 0};
    parent->transform()->localScale = {2, 2, 1};
    GameObject* child = GameObject::Create("Child", parent);
    child->transform()->localPosition = {1, 1, 1};
    // The child starts at world x 10 + 2 * 1 = 12 and y 20 + 2 * 1 = 22. Moving it to world x 0
    // needs local x (0 - 10) / 2 = -5, and the returned vector is the new world position.
    EXPECT_EQ(Entity::SetX(child, 0), (engine::Vec3{0, 22, 1}));
    EXPECT_EQ(child->transform()->localPosition, (engine::Vec3{-5, 1, 1}));
    EXPECT_EQ(Entity::SetY(child->transform(), 0).y, 0);
    EXPECT_EQ(Entity::SetZ(child, 4).z, 4);
}
