#include "engine/core/Runtime.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/platform/LateAssets.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// How often a scene load held for the late assets looks for them.
constexpr double kLateAssetsPollSeconds = 0.1;

// Keeps removals from compacting the list of live components while a loop walks it, also when
// a callback throws.
struct IterationScope {
    // A count, not a flag, because walks nest: a hook may start another walk, and compaction has
    // to wait for the outermost one.
    int& depth;
    explicit IterationScope(int& d) : depth(d) { ++depth; }
    ~IterationScope() { --depth; }
};

struct FixedStepScope {
    FixedStepScope() { Time::BeginFixedStep(); }
    ~FixedStepScope() {
        Input::EndFixedStep();
        Time::EndFixedStep();
    }
};

}  // namespace

Runtime& Runtime::Instance() {
    // Never destroyed: components torn down at exit must still find it.
    static Runtime* runtime = new Runtime();
    return *runtime;
}

// Plain new because the GameObject constructor is private and make_unique can't reach it. The two
// container kinds are what DestroyObject, InstantiateImpl and MakePersistent refuse to act on.
Runtime::Runtime()
    : sceneRoot_(new GameObject("<scene>", GameObject::Kind::SceneRoot)),
      persistentRoot_(new GameObject("<persistent>", GameObject::Kind::PersistentRoot)) {}

// ---------------------------------------------------------------------------------------------
// Lifecycle of components
// ---------------------------------------------------------------------------------------------

void Runtime::AwakeAndEnable(Component* c) {
    if (c->IsDestroyed()) {
        return;
    }
    if (!c->awoken_) {
        // Set before the call, so an Awake that leads back here does not run twice.
        c->awoken_ = true;
        c->Awake();
    }
    // Awake may have disabled the component or deactivated its object.
    if (c->enabled_ && !c->live_ && !c->IsDestroyed() && c->owner_->activeInHierarchy()) {
        Enable(c);
    }
}

void Runtime::ActivateTree(GameObject* go) {
    if (!go->activeInHierarchy() || go->IsDestroyed()) {
        return;
    }
    // Indices, not iterators: callbacks may add components and children.
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
        // An earlier callback may have deactivated this object; its remaining components then wait
        // for the next activation.
        if (!go->activeInHierarchy()) {
            return;
        }
        AwakeAndEnable(go->components_[i].get());
    }
    // A snapshot with life tokens: an Awake may move a sibling away (DontDestroyOnLoad) or
    // destroy it, and walking by index would then skip the next one. Children made meanwhile
    // are awoken as they are made.
    std::vector<std::pair<GameObject*, std::shared_ptr<const detail::LifeState>>> children;
    children.reserve(go->children_.size());
    for (const auto& child : go->children_) {
        children.emplace_back(child.get(), child->LifeToken());
    }
    for (const auto& [child, life] : children) {
        // The token is tested before child is touched, since the object may be freed by now while
        // the token lives on.
        if (life->alive && !life->destroyed) {
            ActivateTree(child);
        }
    }
}

void Runtime::DeactivateTree(GameObject* go) {
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        // A component that is not live has no open OnEnable to pair with an OnDisable.
        if (c->live_) {
            Disable(c);
        }
    }
    for (std::size_t i = 0; i < go->children_.size(); ++i) {
        GameObject* child = go->children_[i].get();
        // Children inactive by themselves have nothing live.
        if (child->activeSelf()) {
            DeactivateTree(child);
        }
    }
}

// The component is listed before OnEnable runs, so an OnEnable that disables it again finds a
// valid slot to give up. The stored index lets Forget clear that slot without a search.
void Runtime::Enable(Component* c) {
    c->live_ = true;
    c->liveIndex_ = static_cast<int>(live_.size());
    live_.push_back(c);
    c->OnEnable();
}

void Runtime::Disable(Component* c) {
    // Off the list and with its coroutines stopped before OnDisable, so whatever the callback runs
    // sees it as no longer live.
    Forget(c);
    c->OnDisable();
}

void Runtime::Forget(Component* c) {
    if (c->live_) {
        c->live_ = false;
        // Nulled, not erased: erasing would shift later entries under a running walk and spoil
        // their liveIndex_. Forgetting B in [A, B, C] leaves [A, null, C].
        live_[static_cast<std::size_t>(c->liveIndex_)] = nullptr;
        c->liveIndex_ = -1;
        ++liveHoles_;
    }
    // Outside the test, so coroutines are stopped for a component that was not live too.
    CoroutineScheduler::StopAllOf(c);
}

void Runtime::CompactLive() {
    // With a walk open the holes stay for a later call.
    if (iterating_ > 0 || liveHoles_ == 0) {
        return;
    }
    std::erase(live_, nullptr);
    // Entries after a hole have moved down and need their new slot: [A, null, C] became [A, C], so
    // C goes from 2 to 1.
    for (std::size_t i = 0; i < live_.size(); ++i) {
        live_[i]->liveIndex_ = static_cast<int>(i);
    }
    liveHoles_ = 0;
}

// ---------------------------------------------------------------------------------------------
// Destruction
// ---------------------------------------------------------------------------------------------

void Runtime::MarkDestroyed(GameObject* go) {
    go->life_->destroyed = true;
    GameObject::NoteChange();
    if (go->parent_) {
        go->parent_->ChildrenChanged();
    }
    for (auto& c : go->components_) {
        c->life_->destroyed = true;
        CoroutineScheduler::StopAllOf(c.get());
    }
    for (auto& child : go->children_) {
        MarkDestroyed(child.get());
    }
}

void Runtime::DestroyObject(GameObject* go) {
    // A descendant of a destroyed object is flagged already, so it gets no entry of its own and
    // goes with its ancestor.
    if (!go || go->kind_ != GameObject::Kind::Object || go->IsDestroyed()) {
        return;
    }
    MarkDestroyed(go);
    // The shared life state travels with the pointer, so the queue can tell whether the object was
    // freed before its turn.
    destroyQueue_.push_back({go->life_, go, nullptr});
}

void Runtime::DestroyComponent(Component* c) {
    if (!c || c->IsDestroyed()) {
        return;
    }
    c->life_->destroyed = true;
    GameObject::NoteChange();
    CoroutineScheduler::StopAllOf(c);
    destroyQueue_.push_back({c->life_, nullptr, c});
}

namespace {

// Applies `disable` to every component, parents before children. It is just the action to run:
// DestroyNow passes its OnDestroy step through here too. components() and children() return
// copies, so a callback that adds to the real lists does not disturb the loops.
void DisableSubtree(Runtime& rt, GameObject* go, void (*disable)(Runtime&, Component*)) {
    for (Component* c : go->components()) {
        disable(rt, c);
    }
    for (GameObject* child : go->children()) {
        DisableSubtree(rt, child, disable);
    }
}

}  // namespace

void Runtime::DestroyNow(GameObject* go) {
    // OnDisable for the whole subtree, then OnDestroy, then the memory.
    DisableSubtree(*this, go, [](Runtime& rt, Component* c) {
        if (c->live_) {
            rt.Disable(c);
        }
    });
    DisableSubtree(*this, go, [](Runtime&, Component* c) {
        // A component that never awoke gets no OnDestroy. The flag is set before the call, so a
        // nested teardown can't repeat it.
        if (c->awoken_ && !c->destroyCalled_) {
            c->destroyCalled_ = true;
            c->OnDestroy();
        }
    });
    if (go->parent_) {
        // Detach hands over the owning pointer and reset frees the subtree; go must not be used
        // after this.
        go->Detach().reset();
    }
}

void Runtime::DestroyNow(Component* c) {
    if (c->live_) {
        Disable(c);
    }
    if (c->awoken_ && !c->destroyCalled_) {
        c->destroyCalled_ = true;
        c->OnDestroy();
    }
    auto& list = c->owner_->components_;
    auto it = std::find_if(list.begin(), list.end(),
                           [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    if (it != list.end()) {
        std::unique_ptr<Component> doomed = std::move(*it);
        list.erase(it);
        GameObject::NoteChange();
    }
}

void Runtime::ProcessDestroyQueue() {
    // OnDestroy may destroy more; those go in this same pass.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        // A copy, because a callback below may push to the queue and reallocate it.
        const PendingDestroy entry = destroyQueue_[i];
        if (!entry.life->alive) {
            continue;  // freed with an ancestor already
        }
        if (entry.object) {
            DestroyNow(entry.object);
        } else {
            DestroyNow(entry.component);
        }
    }
    destroyQueue_.clear();
}

void Runtime::DestroyRoots(GameObject* container) {
    // OnDestroy handlers may make new roots; a few passes catch those too.
    for (int pass = 0; pass < 8 && !container->children_.empty(); ++pass) {
        const std::vector<GameObject*> roots = container->children();
        std::vector<std::shared_ptr<const detail::LifeState>> lives;
        // Every root of the snapshot is flagged before the first is freed, so OnDestroy handlers
        // see them all as destroyed and a Destroy on one of them is ignored.
        for (GameObject* root : roots) {
            if (!root->IsDestroyed()) {
                MarkDestroyed(root);
            }
            // Kept so the next loop can check a root without touching it, should an earlier
            // teardown have freed it.
            lives.push_back(root->life_);
        }
        for (std::size_t i = 0; i < roots.size(); ++i) {
            if (lives[i]->alive) {
                DestroyNow(roots[i]);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Copies and persistence
// ---------------------------------------------------------------------------------------------

std::unique_ptr<GameObject> Runtime::CloneTree(const GameObject& original) {
    std::unique_ptr<GameObject> copy(new GameObject(original.name, GameObject::Kind::Object));
    // activeInHierarchy_ is not copied, since it depends on where the copy ends up.
    copy->activeSelf_ = original.activeSelf_;
    copy->transform_.localPosition = original.transform_.localPosition;
    copy->transform_.localScale = original.transform_.localScale;
    copy->transform_.localRotationZ = original.transform_.localRotationZ;
    for (const auto& c : original.components_) {
        if (c->IsDestroyed()) {
            continue;
        }
        std::unique_ptr<Component> clone = c->Clone();
        if (!clone) {
            Log::Warning("A component of \"" + original.name + "\" cannot be copied; skipped");
            continue;
        }
        copy->AttachComponent(std::move(clone));
    }
    for (const auto& child : original.children_) {
        if (!child->IsDestroyed()) {
            // Adopt appends, so the copies keep the sibling order and with it the draw order.
            copy->Adopt(CloneTree(*child));
        }
    }
    return copy;
}

GameObject* Runtime::InstantiateImpl(const GameObject* original, GameObject* parent) {
    if (!original || original->kind_ != GameObject::Kind::Object) {
        return nullptr;
    }
    GameObject* copy = nullptr;
    {
        // Nothing of the copy wakes before all of it exists.
        DeferAwake defer;
        GameObject* target = parent ? parent : SceneRoot();
        copy = target->Adopt(CloneTree(*original));
    }
    // Still deferring means an outer scope, such as a scene being built, is open; waking the copy
    // is then left to it.
    if (!Deferring()) {
        ActivateTree(copy);
    }
    return copy;
}

void Runtime::MakePersistent(GameObject* go) {
    if (!go || go->kind_ != GameObject::Kind::Object) {
        return;
    }
    if (go->parent()) {
        Log::Warning("DontDestroyOnLoad works on root objects only; \"" + go->name +
                     "\" has a parent");
        return;
    }
    // parent() is null for roots of both containers, so only parent_ shows that the object is
    // persistent already.
    if (go->parent_ == persistentRoot_.get()) {
        return;
    }
    persistentRoot_->Adopt(go->Detach());
}

// ---------------------------------------------------------------------------------------------
// Scenes
// ---------------------------------------------------------------------------------------------

bool Runtime::LoadSceneNow(const std::string& name) {
    // Looked up before anything is torn down, so an unknown name leaves the current scene
    // untouched.
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        Log::Error("Scene \"" + name + "\" is not registered");
        return false;
    }
    // Copied, because handlers run by DestroyRoots may change scenes_ and invalidate the iterator.
    const std::function<void()> builder = it->second;
    DestroyRoots(sceneRoot_.get());
    activeScene_ = name;
    {
        DeferAwake defer;
        // Nothing made here wakes until the builder is done, so an Awake can find objects built
        // after its own.
        builder();
    }
    if (!Deferring()) {
        // Persistent objects too: the builder may have added to them or made some persistent.
        ActivateTree(sceneRoot_.get());
        ActivateTree(persistentRoot_.get());
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The frame
// ---------------------------------------------------------------------------------------------

void Runtime::RunStarts() {
    IterationScope scope(iterating_);
    // Components enabled by a Start are started in this same pass.
    for (std::size_t i = 0; i < live_.size(); ++i) {
        Component* c = live_[i];
        if (c && !c->started_ && !c->IsDestroyed()) {
            // Set first, so a Start that throws is not called again next frame.
            c->started_ = true;
            c->Start();
        }
    }
}

void Runtime::RunLive(void (Component::*hook)()) {
    IterationScope scope(iterating_);
    // Components enabled during the walk wait for their Start in the next frame.
    const std::size_t count = live_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = live_[i];
        if (c && c->started_ && !c->IsDestroyed()) {
            detail::baseHookRan = false;
            (c->*hook)();
            if (!detail::baseHookRan) {
                c->framesWork_ = true;
            }
        }
    }
}

void Runtime::Tick(double frameSeconds, int maxFixedSteps) {
    if (inTick_) {
        Log::Error("Tick called from inside a frame; ignored");
        return;
    }
    struct TickScope {
        bool& flag;
        explicit TickScope(bool& f) : flag(f) { flag = true; }
        ~TickScope() { flag = false; }
    } tickScope(inTick_);
    const int steps = Time::BeginFrame(frameSeconds, maxFixedSteps);
    RunStarts();
    for (int i = 0; i < steps; ++i) {
        FixedStepScope fixed;
        RunLive(&Component::FixedUpdate);
    }
    RunLive(&Component::Update);
    CoroutineScheduler::RunPhase(CoroutineScheduler::Phase::AfterUpdate);
    RunLive(&Component::LateUpdate);
    if (renderHook_) {
        renderHook_();
    }
    CoroutineScheduler::RunPhase(CoroutineScheduler::Phase::EndOfFrame);
    ProcessDestroyQueue();
    // Only the first screen may start without the assets that arrive late: the scenes after it
    // wait for them (a second or two in the browser), so that nothing there finds a file missing.
    if (pendingScene_ && !LateAssets::AnyPending()) {
        const std::string next = *pendingScene_;
        pendingScene_.reset();
        LoadSceneNow(next);
    }
    Input::EndFrame();
    CompactLive();
}

bool Runtime::SceneWaitsForLateAssets() const {
    return pendingScene_.has_value() && LateAssets::AnyPending();
}

double Runtime::SecondsUntilDue() const {
    if (!destroyQueue_.empty()) {
        return 0.0;
    }
    if (pendingScene_) {
        return LateAssets::AnyPending() ? kLateAssetsPollSeconds : 0.0;
    }
    double due = CoroutineScheduler::SecondsUntilDue();
    for (const Component* c : live_) {
        if (due <= 0.0) {
            break;
        }
        if (!c || c->IsDestroyed()) {
            continue;
        }
        if (!c->started_) {
            return 0.0;
        }
        if (c->framesWork_) {
            due = std::min(due, std::max(0.0, c->SecondsUntilDue()));
        }
    }
    return due;
}

void Runtime::SetPaused(bool paused) {
    if (paused_ == paused) {
        return;
    }
    // Stored before the callbacks, so a nested call with the same value returns at once.
    paused_ = paused;
    IterationScope scope(iterating_);
    // Components enabled by a callback lie past this count and are not told of the change.
    const std::size_t count = live_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (Component* c = live_[i]; c && !c->IsDestroyed()) {
            c->OnApplicationPause(paused);
        }
    }
}

void Runtime::SetFocus(bool focused) {
    if (focused_ == focused) {
        return;
    }
    focused_ = focused;
    IterationScope scope(iterating_);
    const std::size_t count = live_.size();
    // By index, since a callback that enables a component may reallocate live_.
    for (std::size_t i = 0; i < count; ++i) {
        if (Component* c = live_[i]; c && !c->IsDestroyed()) {
            c->OnApplicationFocus(focused);
        }
    }
}

void Runtime::Shutdown() {
    {
        // Its own block, so the walk is closed before the final CompactLive. Quit is announced
        // while the objects still exist.
        IterationScope scope(iterating_);
        const std::size_t count = live_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (Component* c = live_[i]; c && !c->IsDestroyed()) {
                c->OnApplicationQuit();
            }
        }
    }
    // Scene objects go first, so their OnDestroy can still reach the persistent ones.
    DestroyRoots(sceneRoot_.get());
    DestroyRoots(persistentRoot_.get());
    // Both trees were torn down directly, so entries left in the queue are dropped, not processed.
    destroyQueue_.clear();
    CompactLive();
}

void Runtime::ResetForTests() {
    Runtime& rt = Instance();
    // A test that failed midway may leave these set: iterating_ above zero would turn CompactLive
    // into a no-op, and inTick_ would block Tick.
    rt.iterating_ = 0;
    rt.deferDepth_ = 0;
    rt.inTick_ = false;
    rt.DestroyRoots(rt.sceneRoot_.get());
    rt.DestroyRoots(rt.persistentRoot_.get());
    rt.destroyQueue_.clear();
    CoroutineScheduler::Reset();
    rt.CompactLive();
    // Cleared after the teardown, so that anything its callbacks registered or requested is wiped
    // too.
    rt.scenes_.clear();
    rt.activeScene_.clear();
    rt.pendingScene_.reset();
    rt.renderHook_ = nullptr;
    rt.quitRequested_ = false;
    rt.paused_ = false;
    rt.focused_ = true;
    Time::Reset();
    Input::Reset();
}

}  // namespace engine
