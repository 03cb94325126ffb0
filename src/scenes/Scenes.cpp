#include "scenes/Scenes.h"

#include "app/GameApplication.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "scenes/ErrorScene.h"
#include "scenes/Gallery.h"
#include "scenes/MainMenuScene.h"
#include "scenes/QuestScene.h"
#include "scenes/Theme.h"
#include "story/ContentError.h"
#include "story/StringsProject.h"

namespace game {

void RegisterScenes() {
    // A window wider or taller than the canvas shows the night around it, not black bars.
    engine::Canvas::SetBackdropColor(Theme::ChatBackground);
    MainMenuScene::Register();
    QuestScene::Register();
    RegisterGalleryScene();
    ErrorScene::Register();
}

std::string FirstScene() {
    // The menu decides whether the player goes on into the story in progress.
    return MainMenuScene::NAME;
}

std::vector<std::string> FirstFrameSprites(const std::string& scene) {
    if (scene == MainMenuScene::NAME) {
        return {MainMenuScene::MAIN_BACKGROUND, MainMenuScene::BONUS_BACKGROUND};
    }
    return {};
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

std::string WindowTitle() {
    constexpr int kTitle = 3826;
    return GameApplication::Strings ? GameApplication::Strings->GetById(kTitle) : std::string();
}

}  // namespace game
