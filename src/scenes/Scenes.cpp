#include "scenes/Scenes.h"

#include "engine/core/SceneManager.h"
#include "scenes/Gallery.h"
#include "scenes/QuestScene.h"

namespace game {

void RegisterScenes() {
    // The chat comes first: until the main menu exists, the game opens into it.
    QuestScene::Register();
    RegisterGalleryScene();
}

std::string FirstScene() { return QuestScene::NAME; }

bool LaunchScene(const std::string& name, const SceneLaunch& launch) {
    if (!engine::SceneManager::IsRegistered(name)) {
        return false;
    }
    if (name == QuestScene::NAME) {
        return QuestScene::Launch(launch);
    }
    return engine::SceneManager::LoadSceneNow(name);
}

}  // namespace game
