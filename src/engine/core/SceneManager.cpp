/*
 * Static entry points that forward to the Runtime singleton, which holds the builders, the active
 * scene's name and both root objects. A deferred load only leaves a name there for the frame loop
 * to pick up.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"

namespace engine {

void SceneManager::Register(const std::string& name, std::function<void()> builder) {
    // Registering a name twice replaces the earlier builder.
    Runtime::Instance().scenes_[name] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& name) {
    return Runtime::Instance().scenes_.count(name) > 0;
}

void SceneManager::LoadScene(const std::string& name) {
    Runtime& rt = Runtime::Instance();
    if (!rt.scenes_.count(name)) {
        Log::Error("Scene \"" + name + "\" is not registered");
        return;
    }
    // Reached only for registered names, so an unknown request leaves an earlier pending one in
    // place.
    rt.pendingScene_ = name;
}

bool SceneManager::LoadSceneNow(const std::string& name) {
    return Runtime::Instance().LoadSceneNow(name);
}

const std::string& SceneManager::ActiveSceneName() {
    return Runtime::Instance().activeScene_;
}

std::vector<GameObject*> SceneManager::RootObjects() {
    return Runtime::Instance().SceneRoot()->children();
}

GameObject* SceneManager::PersistentRoot() {
    return Runtime::Instance().PersistentRootObject();
}

}  // namespace engine
