#include "app/GameApplication.h"

#include "achievements/Achievement.h"
#include "achievements/AchievementsSystem.h"
#include "app/DeviceServices.h"
#include "app/PlayerNotices.h"
#include "app/Settings.h"
#include "common/Entity.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/SocialPlatform.h"
#include "engine/ui/Text.h"
#include "save/BonusPartQuestSave.h"
#include "save/MainPartQuestSave.h"
#include "services/GPGServices.h"
#include "services/GameAnalytics.h"
#include "services/LocalAnalyticsSink.h"
#include "services/LocalSocialPlatform.h"

namespace game {

// A copy takes the settings of the scene; its game status record starts empty.

// ---------------------------------------------------------------------------------------------
// Lifecycle
// ---------------------------------------------------------------------------------------------

void GameApplication::Awake() {
    if (instance && instance != this) {
        // Returning to a scene that holds an application object never makes a second one.
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    // Before any save is read: a save that cannot be read is told to the player.
    PlayerNotices::Watch();
    // Writes killed midway leave their temporary files behind; nothing else removes them.
    engine::Files::RemoveStaleTemporaries(engine::Files::DataDir());
    engine::Files::RemoveStaleTemporaries(BaseSave::GetPathToGameSaveFolder());
    Strings = StringsProject::Load();
    gameSave.value.Load();

    if (Achievements) {
        AchievementsSystem* live =
            Entity::Create<AchievementsSystem>(gameObject(), Achievements, "AchievementSystem");
        if (live) {
            // The template is kept inactive; the copy comes alive here with fresh states.
            live->gameObject()->SetActive(true);
            Subscribe(live->OnCompleted, [this](Achievement& a) { OnAchievementCompleted(a); });
            Subscribe(live->OnRevealed, [this](Achievement& a) { OnAchievementHasChanged(a); });
            Subscribe(live->OnProgress, [this](Achievement& a) { OnAchievementHasChanged(a); });
            Subscribe(live->OnStateChanged, [this](Achievement& a) { OnAchievementHasChanged(a); });
            live->ApplyStates(gameSave.value.Achievements());
        }
        Achievements = live;
    }

    const bool editor = engine::Device::IsEditor();
    SystemTimer = DeviceServices::CreateSystemTimer(editor);
    Notifications = DeviceServices::CreateNotificationCenter(editor);
    if (Strings) {
        Notifications->SetLanguage(Strings->GetCurrentLanguage());
        Subscribe(Strings->OnLocalizationChanged, [] {
            if (Notifications && Strings)
                Notifications->SetLanguage(Strings->GetCurrentLanguage());
        });
    }

    if (!GameAnalytics::Sink()) {
        GameAnalytics::SetSink(std::make_unique<LocalAnalyticsSink>());
    }
    GameAnalytics::SetGameCompletedQuery([] { return WasGameCompletedOnce(); });
    if (!engine::SocialPlatform::Active()) {
        engine::SocialPlatform::Set(std::make_unique<LocalSocialPlatform>());
    }
    GPGServices::SetAchievementsQuery([] { return GetAchievements(); });
}

void GameApplication::Start() {
    // Keeps an object that Awake turned away as a duplicate from becoming persistent or applying
    // the settings again.
    if (instance != this) {
        return;
    }
    // Moved here rather than in Awake: leaving the scene's root list while the scene is being
    // woken would make the runtime skip the next root object.
    if (!gameObject()->parent() && !gameObject()->IsPersistent()) {
        engine::DontDestroyOnLoad(gameObject());
    }
    Settings settings;
    settings.Load();
    ApplySettings(settings);
}

void GameApplication::OnDestroy() {
    // A duplicate being destroyed must not clear the pointer to the surviving object.
    if (instance == this) {
        instance = nullptr;
    }
}

void GameApplication::ResetForTests() {
    instance = nullptr;
    SystemTimer.reset();
    Notifications.reset();
    Strings.reset();
    WasMainMenuShown = false;
    ChapterToStartFrom.reset();
    PassedTimeFromTimer = 0;
    LastContentError.clear();
    GameAnalytics::ResetForTests();
}

GameStatusSave* GameApplication::GameSave() {
    return instance ? &instance->gameSave.value : nullptr;
}

void GameApplication::SaveStatus() {
    if (instance) {
        instance->gameSave.value.Save();
    }
}

// ---------------------------------------------------------------------------------------------
// Scene flow
// ---------------------------------------------------------------------------------------------

void GameApplication::ExitToMainMenu() {
    engine::SceneManager::LoadScene(MAIN_MENU_SCENE);
}

void GameApplication::StartGame(bool bonus) {
    // Both calls save the status, so the flags are stored before the quest scene is requested.
    SetShowChaptersOnPlay(false, bonus);
    SetQuestStarted(true, bonus);
    engine::SceneManager::LoadScene(QUEST_SCENE);
}

void GameApplication::ResumeGame() {
    StartGame(WasBonusChapterStarted());
}

void GameApplication::ExitGame() {
    engine::Runtime::Instance().Quit();
}

// The message is stored before the error scene is requested, so that screen can read it. With no
// such scene registered, the error is logged and kept and the current scene stays.
void GameApplication::ReportContentError(const std::string& message) {
    engine::Log::Error(message);
    LastContentError = message;
    if (engine::SceneManager::IsRegistered(ERROR_SCENE)) {
        engine::SceneManager::LoadScene(ERROR_SCENE);
    }
}

// ---------------------------------------------------------------------------------------------
// Story-progress records
// ---------------------------------------------------------------------------------------------

std::unique_ptr<QuestSave> GameApplication::CreateNewGameSave() {
    // Follows the flag written by SetQuestStarted, so the story line must be chosen before this
    // call. Without an instance the flag reads false and the main record is made.
    if (WasBonusChapterStarted()) {
        return std::make_unique<BonusPartQuestSave>();
    }
    return std::make_unique<MainPartQuestSave>();
}

void GameApplication::ResetMainPartProgress() {
    MainPartQuestSave().Save();
}

void GameApplication::ResetBonusPartProgress() {
    BonusPartQuestSave().Save();
}

// ---------------------------------------------------------------------------------------------
// Game status flags
// ---------------------------------------------------------------------------------------------

bool GameApplication::WasGameCompletedOnce() {
    return instance && instance->gameSave.value.WasGameIsCompleted;
}

void GameApplication::SaveGameStatusAsCompleted() {
    if (!instance)
        return;
    instance->gameSave.value.WasGameIsCompleted = true;
    SaveStatus();
}

bool GameApplication::WasQuestStarted() {
    return instance && instance->gameSave.value.WasQuestStarted;
}

void GameApplication::SetQuestStarted(bool value, bool bonus) {
    if (!instance)
        return;
    instance->gameSave.value.WasBonusChapterStarted = bonus;
    instance->gameSave.value.WasQuestStarted = value;
    SaveStatus();
}

bool GameApplication::WasBonusChapterStarted() {
    return instance && instance->gameSave.value.WasBonusChapterStarted;
}

bool GameApplication::WasBonusChapterWarningShown() {
    return instance && instance->gameSave.value.WasBonusChapterWarningShown;
}

void GameApplication::SetBonusChapterWarningShown(bool value) {
    if (!instance)
        return;
    instance->gameSave.value.WasBonusChapterWarningShown = value;
    SaveStatus();
}

bool GameApplication::ShowChaptersOnPlay(bool bonus) {
    if (!instance)
        return false;
    return bonus ? instance->gameSave.value.ShowChaptersListOnBonusPlay
                 : instance->gameSave.value.ShowChaptersListOnMainPlay;
}

void GameApplication::SetShowChaptersOnPlay(bool value, bool bonus) {
    if (!instance)
        return;
    (bonus ? instance->gameSave.value.ShowChaptersListOnBonusPlay
           : instance->gameSave.value.ShowChaptersListOnMainPlay) = value;
    SaveStatus();
}

void GameApplication::SetQuestCompleted() {
    SetShowChaptersOnPlay(true, WasBonusChapterStarted());
}

// ---------------------------------------------------------------------------------------------
// Chapters, endings, achievements
// ---------------------------------------------------------------------------------------------

void GameApplication::OnNewChapterStarted(const std::string& videID, std::int32_t karma) {
    if (!instance)
        return;
    instance->gameSave.value.SetKarma(videID, karma);
    SaveStatus();
}

void GameApplication::OnEndingHappened(const std::string& chapter, std::int32_t id, bool success) {
    if (!instance)
        return;
    if (!instance->gameSave.value.AddEnding(chapter, id)) {
        return;  // found before: nothing to tell, nothing to save
    }
    if (AchievementsSystem* achievements = GetAchievements()) {
        achievements->OnEnding(chapter, id, success);
    }
    SaveStatus();
    GameAnalytics::OnQuestEndingFound(chapter, id);
}

const ChapterFiguresState* GameApplication::GetChapterState(const std::string& videID) {
    if (!instance)
        return nullptr;
    for (const ChapterFiguresState& chapter : instance->gameSave.value.Chapters()) {
        if (chapter.VideID == videID) {
            return &chapter;
        }
    }
    return nullptr;
}

AchievementsSystem* GameApplication::GetAchievements() {
    return instance ? instance->Achievements : nullptr;
}

void GameApplication::ApplySettings(const Settings& settings) {
    engine::Text::SetSizeScale(settings.TextScale);
    if (Notifications) {
        Notifications->Enable(settings.IsNotificationEnabled);
        Notifications->StackNotifications(!settings.IsNotificationGrouped);
    }
    if (!instance || !instance->Mixer) {
        return;
    }
    instance->Mixer->SetFloat("SoundsVolume", settings.SoundLevel * 80.0f - 80.0f);
    instance->Mixer->SetFloat("MusicVolume", settings.MusicLevel * 80.0f - 80.0f);
}

void GameApplication::OnAchievementCompleted(Achievement& achievement) {
    OnAchievementHasChanged(achievement);
}

void GameApplication::OnAchievementHasChanged(Achievement& achievement) {
    gameSave.value.UpdateAchievement(achievement.State.value);
    gameSave.value.Save();
}

}  // namespace game
