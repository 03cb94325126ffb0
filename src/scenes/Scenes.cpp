#include "scenes/Scenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace game {

void RegisterScenes() {
    // FIXME: the chat and menu scenes replace this placeholder as they land.
    engine::SceneManager::Register("Start", [] { engine::GameObject::Create("Canvas"); });
}

std::string FirstScene() { return "Start"; }

bool LaunchScene(const std::string& name, const SceneLaunch& /*launch*/) {
    if (!engine::SceneManager::IsRegistered(name)) {
        return false;
    }
    return engine::SceneManager::LoadSceneNow(name);
}

}  // namespace game
