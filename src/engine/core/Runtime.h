#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ObjectHandle.h"
#include "engine/core/Time.h"

namespace engine {

class Component;
class GameObject;

// The frame loop and the owner of the scene tree. One instance, reached through Instance().
//
// One Tick(frameSeconds) is one whole frame:
//   Start of components enabled since the last frame -> fixed steps (FixedUpdate) -> Update ->
//   coroutines waiting for the next frame, seconds or a condition -> LateUpdate -> render hook ->
//   end-of-frame coroutines -> deferred destroys (OnDisable, OnDestroy, free) -> pending scene
//   load -> input edges cleared.
// Only enabled components on active objects are visited: inactive subtrees cost nothing per frame.
class Runtime {
public:
    static Runtime& Instance();
    // Destroys every object (with OnDisable/OnDestroy), stops every coroutine, forgets the
    // registered scenes and zeroes time, input, the quit flag and the render hook.
    static void ResetForTests();

    // `maxFixedSteps` above the usual bound lets a loop that slept on purpose catch up on the
    // whole sleep in the same fixed steps.
    void Tick(double frameSeconds, int maxFixedSteps = Time::kMaxFixedStepsPerFrame);

    // Unscaled seconds from the end of the last frame until the next one has work: a coroutine's
    // wait running out, a pending Start, destroy or scene load, or what a component with
    // per-frame work answers (Component::SecondsUntilDue). 0: the very next frame; infinite: only
    // input or a change from outside.
    double SecondsUntilDue() const;

    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // A scene load is held until the assets that arrive late are there (LateAssets).
    bool SceneWaitsForLateAssets() const;

    // Delivers OnApplicationPause / OnApplicationFocus to every enabled component on an active
    // object, only when the state changes.
    void SetPaused(bool paused);
    bool IsPaused() const { return paused_; }
    void SetFocus(bool focused);
    bool HasFocus() const { return focused_; }

    // Called between LateUpdate and the end-of-frame coroutines; the backend draws there.
    void SetRenderHook(std::function<void()> hook) { renderHook_ = std::move(hook); }

    // OnApplicationQuit to every live component, then every object is destroyed.
    void Shutdown();

    // Enabled components on active objects (those that get per-frame calls).
    std::size_t LiveComponentCount() const { return live_.size() - liveHoles_; }

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;
    friend GameObject* Instantiate(const GameObject*, GameObject*);
    friend void Destroy(GameObject*);
    friend void Destroy(Component*);
    friend void DontDestroyOnLoad(GameObject*);

    Runtime();

    // While above zero, objects becoming active are not awoken: a scene build or a copy in
    // progress is awoken as a whole afterwards.
    struct DeferAwake {
        DeferAwake() { ++Instance().deferDepth_; }
        ~DeferAwake() { --Instance().deferDepth_; }
        DeferAwake(const DeferAwake&) = delete;
        DeferAwake& operator=(const DeferAwake&) = delete;
    };
    bool Deferring() const { return deferDepth_ > 0; }

    GameObject* SceneRoot() const { return sceneRoot_.get(); }
    GameObject* PersistentRootObject() const { return persistentRoot_.get(); }

    void AwakeAndEnable(Component* c);
    void ActivateTree(GameObject* go);
    void DeactivateTree(GameObject* go);
    void Enable(Component* c);
    void Disable(Component* c);
    void Forget(Component* c);  // a component being freed
    void MarkDestroyed(GameObject* go);
    void DestroyNow(GameObject* go);
    void DestroyNow(Component* c);
    void ProcessDestroyQueue();
    void DestroyRoots(GameObject* container);
    bool LoadSceneNow(const std::string& name);
    GameObject* InstantiateImpl(const GameObject* original, GameObject* parent);
    std::unique_ptr<GameObject> CloneTree(const GameObject& original);
    void DestroyObject(GameObject* go);
    void DestroyComponent(Component* c);
    void MakePersistent(GameObject* go);

    void RunStarts();
    void RunLive(void (Component::*hook)());
    void CompactLive();

    struct PendingDestroy {
        std::shared_ptr<const detail::LifeState> life;
        GameObject* object = nullptr;
        Component* component = nullptr;
    };

    std::unique_ptr<GameObject> sceneRoot_;
    std::unique_ptr<GameObject> persistentRoot_;
    std::vector<Component*> live_;
    std::size_t liveHoles_ = 0;
    int iterating_ = 0;
    int deferDepth_ = 0;
    std::vector<PendingDestroy> destroyQueue_;
    std::map<std::string, std::function<void()>, std::less<>> scenes_;
    std::string activeScene_;
    std::optional<std::string> pendingScene_;
    std::function<void()> renderHook_;
    bool inTick_ = false;
    bool quitRequested_ = false;
    bool paused_ = false;
    bool focused_ = true;
};

}  // namespace engine
