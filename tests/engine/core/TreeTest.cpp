/*
 * Exercises the object tree: lookup by path, component search by type, sibling order,
 * re-parenting, world transforms and the list of active children. Tests build small trees with
 * Create and check the effect of each change straight away, without running a frame, so even
 * destruction must show in lookups and lists before any memory is released. Base, Derived and
 * Other exist only to give the type searches something to tell apart.
 */
#include <gtest/gtest.h>

#include "engine/core/CoreTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

using engine::GameObject;
using engine::Vec3;

namespace {

class Base : public engine::ComponentOf<Base> {
public:
    int id = 0;
};
// Naming Base as the second argument makes a search for Base match this type as well.
class Derived : public engine::ComponentOf<Derived, Base> {};
class Other : public engine::ComponentOf<Other> {};

// Rotated positions pass through floating-point sine and cosine, so exact comparison would be too
// strict.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

}  // namespace

class TreeTest : public coretest::EngineTest {};

TEST_F(TreeTest, FindWalksDirectChildrenByNameTakingTheFirstMatch) {
    GameObject* window = GameObject::Create("Window");
    GameObject* buttons = GameObject::Create("Buttons", window);
    GameObject* first = GameObject::Create("Confirm", buttons);
    // Same name as its sibling, so only the order of creation decides which one a path finds.
    GameObject::Create("Confirm", buttons);
    GameObject* hidden = GameObject::Create("Hidden", window);
    hidden->SetActive(false);
    GameObject* deep = GameObject::Create("Deep", hidden);

    EXPECT_EQ(window->Find("Buttons/Confirm"), first);
    EXPECT_EQ(window->Find("Hidden/Deep"), deep) << "inactive objects are found";
    EXPECT_EQ(window->Find("Confirm"), nullptr) << "not a deep search";
    EXPECT_EQ(window->Find("Buttons/Missing"), nullptr);
    EXPECT_EQ(window->Find(""), window);
    EXPECT_EQ(GameObject::FindInScene("Window/Buttons/Confirm"), first);

    engine::Destroy(first);
    // No Tick has run, so the object still exists in memory, but lookups already pass over it.
    EXPECT_NE(window->Find("Buttons/Confirm"), first) << "a destroyed object is skipped";
}

TEST_F(TreeTest, ComponentSearchFindsTheFirstOfATypeOrDerived) {
    GameObject* root = GameObject::Create("Root");
    root->AddComponent<Other>();
    auto* derived = root->AddComponent<Derived>();
    auto* base = root->AddComponent<Base>();
    // The component added first wins, even though a later one is exactly of the requested type.
    EXPECT_EQ(root->GetComponent<Base>(), derived);
    EXPECT_EQ(root->GetComponents<Base>(), (std::vector<Base*>{derived, base}));
    EXPECT_EQ(derived->GetComponent<Other>(), root->GetComponent<Other>());

    GameObject* a = GameObject::Create("A", root);
    GameObject* a1 = GameObject::Create("A1", a);
    GameObject* b = GameObject::Create("B", root);
    auto* deep = a1->AddComponent<Other>();
    // Closer to the root than deep but later in the walk, which tells depth-first order from
    // breadth-first.
    auto* shallowLater = b->AddComponent<Other>();
    EXPECT_EQ(a->GetComponentInChildren<Other>(), deep);
    EXPECT_EQ(root->GetComponentInChildren<Other>(), root->GetComponent<Other>())
        << "own object first";
    EXPECT_EQ(root->GetComponentsInChildren<Other>(),
              (std::vector<Other*>{root->GetComponent<Other>(), deep, shallowLater}))
        << "depth first";

    // A1 keeps its own flag on and is inactive only through A. Default searches skip it all the
    // same, and passing true brings it back.
    a->SetActive(false);
    EXPECT_EQ(a->GetComponentInChildren<Other>(), nullptr);
    EXPECT_EQ(a->GetComponentInChildren<Other>(true), deep);
    EXPECT_EQ(root->GetComponentsInChildren<Other>().size(), 2u);
    // Starting from an inactive object, the upward search needs true as well; from the active B
    // below it does not.
    EXPECT_EQ(a1->GetComponentInParent<Base>(true), derived);
    EXPECT_EQ(b->GetComponentInParent<Base>(), derived);
}

TEST_F(TreeTest, SiblingOrderCanBeChanged) {
    GameObject* p = GameObject::Create("P");
    GameObject* a = GameObject::Create("a", p);
    GameObject* b = GameObject::Create("b", p);
    GameObject* c = GameObject::Create("c", p);
    a->SetAsLastSibling();
    EXPECT_EQ(p->children(), (std::vector<GameObject*>{b, c, a}));
    // The index is the final position, counted with the object itself taken out: {b, c} with a put
    // at 1 gives {b, a, c}.
    a->SetSiblingIndex(1);
    EXPECT_EQ(p->children(), (std::vector<GameObject*>{b, a, c}));
    c->SetAsFirstSibling();
    EXPECT_EQ(p->children(), (std::vector<GameObject*>{c, b, a}));
    // A negative index is clamped to the front.
    b->SetSiblingIndex(-5);
    EXPECT_EQ(b->GetSiblingIndex(), 0);
    // Three children have indices 0 to 2, so 3 is past the end and gives null.
    EXPECT_EQ(p->GetChild(3), nullptr);
}

TEST_F(TreeTest, SetParentMovesAndRefusesCycles) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a);
    GameObject* c = GameObject::Create("C");
    // The move is refused without an error and the tree stays as it was; accepting it would cut A
    // and B off from the roots in a loop.
    a->SetParent(b);
    EXPECT_EQ(a->parent(), nullptr) << "no object can go under its own descendant";
    b->SetParent(c);
    EXPECT_EQ(b->parent(), c);
    EXPECT_EQ(a->childCount(), 0);
    // A null parent makes the object a root again, placed after the existing ones.
    b->SetParent(nullptr);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(engine::SceneManager::RootObjects(), (std::vector<GameObject*>{a, c, b}));
}

TEST_F(TreeTest, WorldPositionGoesThroughScaleRotationAndOffsetOfParents) {
    GameObject* parent = GameObject::Create("P");
    parent->transform()->localPosition = {100, 50, 0};
    parent->transform()->localScale = {2, 2, 1};
    parent->transform()->localRotationZ = 90;
    GameObject* child = GameObject::Create("C", parent);
    child->transform()->localPosition = {10, 0, 5};

    // Scale comes first, then rotation, then offset: (10, 0) doubles to (20, 0), turns by 90
    // degrees to (0, 20) and lands at (100, 70). Z is scaled by 1 and stays 5.
    ExpectNear(child->transform()->Position(), {100, 70, 5});
    ExpectNear(parent->transform()->InverseTransformPoint({100, 70, 5}), {10, 0, 5});

    // Takes a world position, so the local one has to be worked back through the parent's offset,
    // rotation and scale.
    child->transform()->SetPosition({0, 0, 0});
    ExpectNear(child->transform()->Position(), {0, 0, 0});

    // Re-parenting with worldPositionStays keeps the world placement.
    GameObject* other = GameObject::Create("O");
    other->transform()->localPosition = {-30, 0, 0};
    other->transform()->localScale = {0.5f, 0.5f, 1};
    child->transform()->localPosition = {10, 0, 0};
    // Keeping the world placement means new local values under O: x = (100 + 30) / 0.5 = 260 and y
    // = 70 / 0.5 = 140.
    child->SetParent(other, true);
    ExpectNear(child->transform()->Position(), {100, 70, 0});
    EXPECT_NEAR(child->transform()->RotationZ(), 90.0f, 1e-4f);
    ExpectNear(child->transform()->LossyScale(), {2, 2, 1});
    // Those local values now stay put, so the child jumps in world space.
    child->SetParent(parent);
    // Without worldPositionStays the local values are kept.
    ExpectNear(child->transform()->localPosition, {260, 140, 0});
}

TEST_F(TreeTest, ActiveChildrenFollowActivationOrderAndDestruction) {
    GameObject* list = GameObject::Create("List");
    GameObject* a = GameObject::Create("A", list);
    GameObject* b = GameObject::Create("B", list);
    GameObject* c = GameObject::Create("C", list);
    using Children = std::vector<GameObject*>;
    EXPECT_EQ(list->activeChildren(), (Children{a, b, c}));
    b->SetActive(false);
    EXPECT_EQ(list->activeChildren(), (Children{a, c}));
    // The active list follows sibling order, so moving a child reorders it too.
    c->SetAsFirstSibling();
    EXPECT_EQ(list->activeChildren(), (Children{c, a}));
    // Drops out of the list at once, before the deferred destruction takes place.
    engine::Destroy(a);
    EXPECT_EQ(list->activeChildren(), (Children{c}));
    // Returns to its place among the siblings, after c and ahead of the D created next.
    b->SetActive(true);
    GameObject* d = GameObject::Create("D", list);
    EXPECT_EQ(list->activeChildren(), (Children{c, b, d}));
    d->SetParent(nullptr);
    EXPECT_EQ(list->activeChildren(), (Children{c, b}));
}
