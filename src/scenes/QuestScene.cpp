#include "scenes/QuestScene.h"

#include "achievements/AchievementsSetup.h"
#include "app/GameApplication.h"
#include "app/StoryLaunch.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "quest/ChatNarrator.h"
#include "quest/ChatNotifications.h"
#include "quest/ChatUI.h"
#include "quest/MusicMixer.h"
#include "quest/Quest.h"
#include "scenes/AchievementScreens.h"
#include "scenes/ChatBubbles.h"
#include "scenes/ChatMusic.h"
#include "scenes/ChatPanels.h"
#include "scenes/CheatsPanel.h"
#include "scenes/EditorReload.h"
#include "scenes/MenuWindows.h"
#include "scenes/PuzzlePanels.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "scenes/Theme.h"
#include "scenes/Windows.h"
#include "story/Dialogue.h"
#include "ui/ImageFader.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using scenekit::AddImage;
using scenekit::AddSound;
using scenekit::Fill;
using scenekit::Node;
using scenekit::Strip;

void BuildChat(GameObject* canvas, GameObject* templates) {
    const bool bonus = GameApplication::instance && GameApplication::WasBonusChapterStarted();
    const Color accent = Theme::Accent(bonus);
    engine::Canvas::SetBackdropColor(bonus ? Theme::BonusBackground : Theme::ChatBackground);

    GameObject* quest = Fill(Node(canvas, "Quest"));
    auto* musicMixer = quest->AddComponent<MusicMixer>();
    quest->AddComponent<ChatUI>();
    auto* controller = quest->AddComponent<Quest>();
    quest->AddComponent<ChatNotifications>();
    quest->AddComponent<ChatNarrator>();
    controller->SettingsUI =
        scenekit::MakeSettingsTemplate(templates, "SettingsTemplate", Theme::AccentMain);
    controller->AchievementsUI = scenekit::MakeAchievementsTemplate(templates, accent);
    scenekit::SetUpMusic(musicMixer);

    scenekit::MakeBackground(quest, "MainBackground", Theme::ChatBackground);
    scenekit::MakeBackground(quest, "BonusBackground", Theme::BonusBackground);
    MessageList* list = scenekit::MakeChat(quest);
    scenekit::MakeBubbleTemplates(quest, list);

    AddImage(Strip(Node(quest, "BottomBar"), false, Theme::BottomPanelHeight), Theme::BottomPanel,
             0, true);
    GameObject* sounds = Node(quest, "ReplySound");
    engine::AudioSource* tick = AddSound(sounds, Theme::ReplySound, "Sounds");
    scenekit::MakeReplyButtons(quest, controller, tick, accent);
    scenekit::MakeTypingPanel(quest);
    scenekit::MakeWaitingPanel(quest, controller, accent);
    scenekit::MakeMinigamePanel(quest, controller, accent);
    scenekit::MakeTopBar(quest, controller);
    scenekit::MakeSavedNotice(quest);
    scenekit::MakeRatePrompt(quest, accent);
    scenekit::MakeYesNoWindow(quest, accent);
    scenekit::MakePuzzlePanels(quest, accent);
    scenekit::MakeAchievementBanners(quest, templates, accent);

    // Black until the scene's first fade lifts it.
    GameObject* black = Fill(Node(quest, "BlackScreen"));
    AddImage(black, Theme::Black, 0, true);
    black->AddComponent<ImageFader>();
    scenekit::MakeCheatsPanel(quest, controller);
    if (engine::Device::IsEditor())
        EditorReload::AttachTo(quest);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// QuestScene
// ---------------------------------------------------------------------------------------------

void QuestScene::Register() {
    engine::SceneManager::Register(NAME, [] { QuestScene::Build(); });
}

// Returns the existing application's object, or creates one. Calling it again while an instance
// exists does nothing, so both Launch and Build can call it without knowing which of them runs
// first.
engine::GameObject* QuestScene::EnsureApplication() {
    if (GameApplication::instance) {
        return GameApplication::instance->gameObject();
    }
    // Made inactive so the settings are in place before it wakes up.
    GameObject* object = GameObject::Create("GameApplication");
    object->SetActive(false);
    auto* application = object->AddComponent<GameApplication>();
    application->Achievements = AchievementsSetup::CreateTemplate(object);
    application->Mixer = &engine::AudioMixer::Main();
    // Activation is what wakes the component, so the achievements template and the mixer must be
    // assigned above this line.
    object->SetActive(true);
    return object;
}

void QuestScene::Build() {
    // The game may open here: then this scene carries the application object, first of all.
    EnsureApplication();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    GameObject* templates = GameObject::Create("Templates");
    templates->SetActive(false);
    BuildChat(canvas, templates);
}

bool QuestScene::Launch(const StoryLaunch& launch, std::string* error) {
    // A refused launch is refused (and logged) before the application and its files exist.
    if (!WhyLaunchFails(launch).empty())
        return LaunchStory(launch, error);
    EnsureApplication();
    return LaunchStory(launch, error);
}

}  // namespace game
