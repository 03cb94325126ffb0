#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/CoreTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

using engine::GameObject;

namespace {

class Label : public engine::ComponentOf<Label> {
public:
    std::string text;
};

// A typical game component: a setting, a pointer to another object (a setting), a pointer to its
// own part (found again in Awake) and an event.
class Bubble : public engine::ComponentOf<Bubble> {
public:
    float speed = 1.0f;
    GameObject* prefab = nullptr;
    Label* label = nullptr;
    bool labelFoundInAwake = false;
    engine::Event<> OnShown;
    engine::InstanceOnly<int> awakeCount;    // per instance: a copy starts at 0
    engine::InstanceOnly<float> tint{1.0f};  // a copy starts from the declared 1, not from 0

protected:
    void Awake() override {
        ++awakeCount.value;
        GameObject* part = gameObject()->Find("Text");
        label = part ? part->GetComponent<Label>() : nullptr;
        labelFoundInAwake = label != nullptr && label->text == "hello";
    }
};

}  // namespace

class InstantiateTest : public coretest::EngineTest {
protected:
    // Templates sit under an inactive holder; the template root itself is active, so copies
    // placed elsewhere are active.
    void SetUp() override {
        EngineTest::SetUp();
        holder = GameObject::Create("Templates");
        // Switched off before Bubble is added below, since a component added to an active object
        // wakes at once and the template must stay asleep.
        holder->SetActive(false);
        GameObject* root = GameObject::Create("Bubble", holder);
        root->transform()->localPosition = {5, 6, 0};
        tmpl = root->AddComponent<Bubble>();
        tmpl->speed = 3.5f;
        tmpl->prefab = holder;
        GameObject* text = GameObject::Create("Text", root);
        text->AddComponent<Label>()->text = "hello";
        // A child that is off by its own flag, so a test can tell whether that flag reaches the
        // copy.
        GameObject::Create("Hidden", root)->SetActive(false);
    }

    GameObject* holder = nullptr;
    Bubble* tmpl = nullptr;
};

TEST_F(InstantiateTest, CopiesSettingsButRefindsOwnParts) {
    GameObject* chat = GameObject::Create("Chat");
    int shown = 0;
    engine::Subscription sub = tmpl->OnShown.Subscribe([&] { ++shown; });
    tmpl->tint.value = 0.5f;

    Bubble* copy = engine::Instantiate(tmpl, chat);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, tmpl);
    EXPECT_EQ(copy->gameObject()->parent(), chat);
    EXPECT_EQ(copy->gameObject()->name, "Bubble");
    EXPECT_EQ(copy->transform()->localPosition, (engine::Vec3{5, 6, 0}));
    EXPECT_FLOAT_EQ(copy->speed, 3.5f);
    EXPECT_EQ(copy->prefab, holder) << "pointers to other objects copy as they are";
    EXPECT_TRUE(copy->labelFoundInAwake) << "Awake runs once the whole copy exists";
    EXPECT_EQ(copy->label, copy->gameObject()->Find("Text")->GetComponent<Label>());
    EXPECT_EQ(copy->awakeCount.value, 1);
    EXPECT_EQ(tmpl->awakeCount.value, 0) << "the template, inactive in the hierarchy, never woke";
    EXPECT_EQ(copy->tint.value, 1.0f) << "per-instance state starts from its declared value";
    EXPECT_FALSE(copy->gameObject()->Find("Hidden")->activeSelf()) << "flags are copied";

    copy->OnShown.Invoke();
    EXPECT_EQ(shown, 0) << "observers are not copied";
}

TEST_F(InstantiateTest, ReturnsTheMatchingComponentOfTheCopy) {
    GameObject* two = GameObject::Create("Two");
    two->AddComponent<Label>()->text = "first";
    // With two components of one type, a lookup by type on the copy would return "first";
    // Instantiate has to return the counterpart of the one it was given.
    Label* second = two->AddComponent<Label>();
    second->text = "second";
    Label* copy = engine::Instantiate(second, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->text, "second");
    EXPECT_EQ(copy->gameObject()->parent(), nullptr);
}

TEST_F(InstantiateTest, CopyOfAnInactiveObjectStaysAsleep) {
    GameObject* chat = GameObject::Create("Chat");
    Bubble* copy = engine::Instantiate(tmpl, chat);
    copy->gameObject()->SetActive(false);
    Bubble* sleeping = engine::Instantiate(copy, chat);
    EXPECT_EQ(sleeping->awakeCount.value, 0);
    sleeping->gameObject()->SetActive(true);
    EXPECT_EQ(sleeping->awakeCount.value, 1);
}

TEST_F(InstantiateTest, CopyMadeDuringASceneBuildWakesWithTheScene) {
    int awakeWhileBuilding = -1;
    engine::SceneManager::Register("S", [&] {
        GameObject* h = GameObject::Create("Templates");
        h->SetActive(false);
        Bubble* t = GameObject::Create("Bubble", h)->AddComponent<Bubble>();
        GameObject::Create("Text", t->gameObject())->AddComponent<Label>()->text = "hello";
        Bubble* copy = engine::Instantiate(t, nullptr);
        awakeWhileBuilding = copy->awakeCount.value;
    });
    engine::SceneManager::LoadSceneNow("S");
    EXPECT_EQ(awakeWhileBuilding, 0);
    auto* copy = engine::GameObject::FindInScene("Bubble")->GetComponent<Bubble>();
    EXPECT_EQ(copy->awakeCount.value, 1);
    EXPECT_TRUE(copy->labelFoundInAwake);
}

// Run-time state of every kind a component keeps starts over in a copy.
TEST(InstanceOnlyTest, ACopyStartsFromTheDeclaredValueOfEveryKindOfState) {
    struct State {
        engine::InstanceOnly<Label*> part{nullptr};
        engine::InstanceOnly<std::unique_ptr<Label>> owned;
        engine::InstanceOnly<std::vector<std::unique_ptr<Label>>> ownedList;
        engine::InstanceOnly<std::vector<int>> list{std::vector<int>{7}};
        engine::InstanceOnly<engine::Subscription> subscription;
    };
    engine::Event<> event;
    Label label;
    State a;
    a.part.value = &label;
    a.owned.value = std::make_unique<Label>();
    a.ownedList.value.push_back(std::make_unique<Label>());
    a.list.value.push_back(8);
    a.subscription.value = event.Subscribe([] {});

    engine::InstanceOnly<float> tint{1.0f};
    tint.value = {};  // cleared at run time
    const engine::InstanceOnly<float> tintCopy(tint);
    EXPECT_EQ(tintCopy.value, 1.0f) << "the declared default survives an assignment";

    const State b = a;
    EXPECT_EQ(b.part.value, nullptr);
    EXPECT_FALSE(b.owned.value);
    EXPECT_TRUE(b.ownedList.value.empty());
    EXPECT_EQ(b.list.value, std::vector<int>{7});
    EXPECT_FALSE(b.subscription.value.IsSubscribed());
    EXPECT_TRUE(a.subscription.value.IsSubscribed()) << "the original keeps its own";
}
