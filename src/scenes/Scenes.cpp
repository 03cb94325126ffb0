#include "scenes/Scenes.h"

#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"
#include "scenes/ErrorScene.h"
#include "scenes/Gallery.h"
#include "scenes/MainMenuScene.h"
#include "scenes/QuestScene.h"
#include "story/ContentError.h"

namespace game {

void RegisterScenes() {
    MainMenuScene::Register();
    QuestScene::Register();
    RegisterGalleryScene();
    ErrorScene::Register();
}

std::string FirstScene() {
    // The menu decides whether the player goes on into the story in progress.
    return MainMenuScene::NAME;
}

bool LaunchScene(const std::string& name, const StoryLaunch& launch, std::string* error) {
    if (!engine::SceneManager::IsRegistered(name)) {
        if (error)
            *error = "no scene named " + name;
        return false;
    }
    try {
        if (name == QuestScene::NAME) {
            return QuestScene::Launch(launch, error);
        }
        return engine::SceneManager::LoadSceneNow(name);
    } catch (const ContentError& contentError) {
        // The scene boundary: a content file that cannot be read is shown, not crashed on.
        engine::Log::Error(contentError.what());
        ErrorScene::ShowNow(contentError.what());
        return true;
    }
}

}  // namespace game
