/*
 * Pins down the order of component callbacks by having Recorder components append entries such as
 * "a.Awake" to one shared journal. Each test drives objects through creation, activation, frames,
 * scene loads or destruction, then usually compares the whole journal, so a missing, extra or
 * misplaced call fails. Setting recordFrames to false keeps the per-frame calls out while Start
 * and the other callbacks still appear. Many tests clear the journal after setup so that only the
 * step under test is compared.
 */
#include <gtest/gtest.h>

#include "engine/core/CoreTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"

using coretest::Recorder;
using engine::GameObject;
using Journal = std::vector<std::string>;

class LifecycleTest : public coretest::EngineTest {
protected:
    // Shared by the recorders of a test, so entries from different objects appear in true call
    // order.
    Journal log;
};

TEST_F(LifecycleTest, RuntimeObjectFollowsTheFrameOrder) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Recorder>("a", &log);
    EXPECT_EQ(log, (Journal{"a.Awake", "a.OnEnable"})) << "awake at once at run time";

    log.clear();
    Tick(0.02);  // exactly one fixed step
    // Start comes before the first FixedUpdate, so physics-style code never runs on an object that
    // has not started.
    EXPECT_EQ(log, (Journal{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));

    log.clear();
    // Half of the 0.02 step, with nothing carried over from the frame before.
    Tick(0.01);  // no fixed step owed
    EXPECT_EQ(log, (Journal{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectMadeDuringAFrameStartsAtTheNextFrameBeforeFixedUpdate) {
    GameObject* spawner = GameObject::Create("Spawner");
    auto* s = spawner->AddComponent<Recorder>("s", &log);
    s->recordFrames = false;
    // The hook runs at each Update of the spawner; without this flag the second Tick would create
    // another child.
    bool spawned = false;
    s->onUpdate = [&](Recorder&) {
        if (!spawned) {
            spawned = true;
            GameObject::Create("Child")->AddComponent<Recorder>("c", &log);
        }
    };
    log.clear();
    Tick(0.02);
    // Awake and OnEnable run inside the spawner's Update, at the moment of creation. Start waits
    // for the next frame.
    EXPECT_EQ(log, (Journal{"s.Start", "c.Awake", "c.OnEnable"})) << "no Update in its first frame";

    log.clear();
    Tick(0.02);
    EXPECT_EQ(log, (Journal{"c.Start", "c.FixedUpdate", "c.Update", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnActivationAndStartOnce) {
    GameObject* parent = GameObject::Create("Parent");
    // Must come before the child gets its component, which would otherwise wake inside
    // AddComponent.
    parent->SetActive(false);
    GameObject* child = GameObject::Create("Child", parent);
    auto* rec = child->AddComponent<Recorder>("c", &log);
    rec->recordFrames = false;
    Tick();
    EXPECT_TRUE(log.empty()) << "nothing runs under an inactive parent";
    EXPECT_TRUE(child->activeSelf());
    // The child's own flag is still on; only the parent's flag keeps it asleep.
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    EXPECT_EQ(log, (Journal{"c.Awake", "c.OnEnable"}));
    Tick();
    parent->SetActive(false);
    parent->SetActive(true);
    Tick();
    // Switching off and on again repeats OnEnable, but Awake and Start stay at one call each in
    // the life of the component.
    EXPECT_EQ(log, (Journal{"c.Awake", "c.OnEnable", "c.Start", "c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButWaitsForEnableBeforeStart) {
    GameObject* go = GameObject::Create("A");
    go->SetActive(false);
    auto* rec = go->AddComponent<Recorder>("a", &log);
    rec->recordFrames = false;
    // Disabled while still asleep, so the activation below finds the flag already off.
    rec->SetEnabled(false);
    go->SetActive(true);
    Tick();
    // Awake depends only on the object being active; OnEnable and Start also need the component to
    // be enabled.
    EXPECT_EQ(log, (Journal{"a.Awake"}));
    EXPECT_FALSE(rec->isActiveAndEnabled());

    rec->SetEnabled(true);
    Tick();
    rec->SetEnabled(false);
    Tick();
    EXPECT_EQ(log, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.OnDisable"}));
}

TEST_F(LifecycleTest, AwakeThatDeactivatesItsObjectGetsNoOnEnable) {
    GameObject* go = GameObject::Create("Window");
    go->SetActive(false);
    auto* rec = go->AddComponent<Recorder>("w", &log);
    // The hook switches the object off from inside the SetActive(true) call that is waking it.
    // Activation therefore has to look at the state again after Awake, before it goes on to
    // OnEnable. Since OnEnable never ran, no OnDisable is logged either.
    rec->onAwake = [](Recorder& r) { r.gameObject()->SetActive(false); };
    go->SetActive(true);
    EXPECT_EQ(log, (Journal{"w.Awake"}));
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(LifecycleTest, SceneBuildAwakesOnlyAfterTheBuilderInTreeOrder) {
    bool childExistedAtRootAwake = false;
    engine::SceneManager::Register("S", [&] {
        GameObject* root = GameObject::Create("Root");
        auto* r = root->AddComponent<Recorder>("root", &log);
        // Setting the hook after AddComponent works only because a build holds Awake back; at run
        // time Awake would already have passed.
        r->onAwake = [&](Recorder& self) {
            childExistedAtRootAwake = self.gameObject()->Find("Child") != nullptr;
        };
        EXPECT_TRUE(log.empty()) << "no Awake while the builder runs";
        GameObject::Create("Child", root)->AddComponent<Recorder>("child", &log);
        GameObject::Create("Second")->AddComponent<Recorder>("second", &log);
    });
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("S"));
    EXPECT_TRUE(childExistedAtRootAwake);
    // Each object gets Awake and OnEnable together before the next one is visited, and a child
    // comes before its parent's next sibling.
    EXPECT_EQ(log, (Journal{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable",
                            "second.Awake", "second.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* go = GameObject::Create("A");
    GameObject* child = GameObject::Create("B", go);
    go->AddComponent<Recorder>("a", &log)->recordFrames = false;
    child->AddComponent<Recorder>("b", &log);
    GameObject* killer = GameObject::Create("Killer");
    auto* k = killer->AddComponent<Recorder>("k", &log);
    k->recordFrames = false;
    // The handle turns null as soon as the object is destroyed, whereas the raw pointer can still
    // be read until the frame ends.
    engine::ObjectHandle handle = go->Handle();
    k->onUpdate = [&](Recorder&) {
        // Also limits the hook to one destruction, because Get returns null from then on.
        if (handle.Get()) {
            engine::Destroy(go);
            EXPECT_TRUE(go->IsDestroyed());
            EXPECT_TRUE(child->IsDestroyed()) << "the subtree goes with it";
            EXPECT_EQ(handle.Get(), nullptr);
            EXPECT_EQ(go->name, "A") << "memory stays valid until the frame ends";
        }
    };
    // At the end of this frame the subtree is torn down in two passes, parent before child in
    // both: OnDisable for a and b, then OnDestroy for a and b. No b.FixedUpdate is expected, so
    // this Tick must owe no fixed step.
    Tick();
    // b updates before the killer (enabled earlier) but gets no LateUpdate once destroyed.
    EXPECT_EQ(log, (Journal{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "k.Awake",
                            "k.OnEnable", "a.Start", "b.Start", "k.Start", "b.Update",
                            "a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy"}));
    EXPECT_EQ(handle.Get(), nullptr);
    // Only Killer is left, as B was never a root itself.
    EXPECT_EQ(engine::SceneManager::RootObjects().size(), 1u);
}

TEST_F(LifecycleTest, DestroyedComponentStopsUpdatingAndLeavesItsObject) {
    GameObject* go = GameObject::Create("A");
    auto* rec = go->AddComponent<Recorder>("a", &log);
    Tick();
    log.clear();
    // Destroys the component alone. The callbacks come out during the next Tick, with no Update
    // before them, and the object itself lives on.
    engine::Destroy(rec);
    EXPECT_TRUE(rec->IsDestroyed());
    Tick();
    EXPECT_EQ(log, (Journal{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, NeverAwokenObjectsGetNoOnDestroy) {
    GameObject* go = GameObject::Create("A");
    go->SetActive(false);
    go->AddComponent<Recorder>("a", &log);
    // OnDestroy is paired with Awake, so a component that never woke leaves without a trace in the
    // journal.
    engine::Destroy(go);
    Tick();
    EXPECT_TRUE(log.empty());
}

TEST_F(LifecycleTest, PauseAndFocusReachLiveComponentsOnChangesOnly) {
    GameObject::Create("On")->AddComponent<Recorder>("on", &log)->recordFrames = false;
    GameObject* off = GameObject::Create("Off");
    off->AddComponent<Recorder>("off", &log);
    // This component woke while its object was active, so it is the inactive state, not a missing
    // Awake, that keeps it from hearing about the pause.
    off->SetActive(false);
    log.clear();
    auto& rt = engine::Runtime::Instance();
    rt.SetPaused(true);
    // Repeating the current state must not send a second Pause.
    rt.SetPaused(true);
    rt.SetPaused(false);
    EXPECT_EQ(log, (Journal{"on.Pause", "on.Resume"}));
}

TEST_F(LifecycleTest, InactiveSubtreesStayOffThePerFrameList) {
    GameObject* content = GameObject::Create("Content");
    for (int i = 0; i < 10000; ++i) {
        GameObject* bubble = GameObject::Create("Bubble", content);
        bubble->AddComponent<Recorder>("b", &log)->recordFrames = false;
        // These bubbles woke first and are then switched off by their own flag, so they have to
        // leave the live list. The ones under Hidden below are off through their parent and never
        // joined it.
        bubble->SetActive(false);
    }
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    for (int i = 0; i < 10000; ++i) {
        GameObject::Create("Bubble", hidden)->AddComponent<Recorder>("h", &log);
    }
    Tick();
    EXPECT_EQ(engine::Runtime::Instance().LiveComponentCount(), 0u);
    // Waking the last of the 10000 children must add that one component and leave the rest out of
    // the list.
    content->GetChild(9999)->SetActive(true);
    EXPECT_EQ(engine::Runtime::Instance().LiveComponentCount(), 1u);
}

TEST_F(LifecycleTest, ResetDestroysEverythingWithCallbacks) {
    GameObject* persistent = GameObject::Create("App");
    persistent->AddComponent<Recorder>("app", &log);
    engine::DontDestroyOnLoad(persistent);
    log.clear();
    // The journal was cleared just before, so both entries come from the reset, which takes
    // persistent objects as well.
    engine::Runtime::ResetForTests();
    EXPECT_EQ(log, (Journal{"app.OnDisable", "app.OnDestroy"}));
    EXPECT_TRUE(engine::SceneManager::PersistentRoot()->children().empty());
}

namespace {
class Listener : public engine::ComponentOf<Listener> {
public:
    // The event has to arrive through the constructor: AddComponent on an active object runs Awake
    // before it returns, and Awake already dereferences the pointer.
    explicit Listener(engine::Event<int>* e) : source(e) {}
    engine::Event<int>* source;
    int heard = 0;

protected:
    void Awake() override {
        // The lambda captures this, so the subscription must not outlive the component. Going
        // through the component's own Subscribe ties the two lifetimes together.
        Subscribe(*source, [this](int v) { heard += v; });
    }
};
}  // namespace

TEST_F(LifecycleTest, SubscriptionsKeptByAComponentEndWithIt) {
    engine::Event<int> source;
    GameObject* go = GameObject::Create("L");
    auto* listener = go->AddComponent<Listener>(&source);
    source.Invoke(2);
    EXPECT_EQ(listener->heard, 2);
    engine::Destroy(go);
    // Destruction is deferred, so the subscription is checked only after a frame has ended.
    Tick();
    source.Invoke(5);  // would write into freed memory if the subscription outlived it
    EXPECT_EQ(source.ObserverCount(), 0u);
}
