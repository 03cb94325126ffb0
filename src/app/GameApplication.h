#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/INotificationCenter.h"
#include "app/ISystemTimer.h"
#include "engine/core/Component.h"
#include "save/GameStatusSave.h"
#include "story/StringsProject.h"

namespace engine {
class AudioMixer;
}

namespace game {

class Achievement;
class AchievementsSystem;
class QuestSave;
class Settings;

// The application object: created with the first scene, it survives every scene change and holds
// the game-wide services. Put it on a root object that comes first in its scene, so that it is
// created before anything else asks for the strings or the game status.
class GameApplication : public engine::ComponentOf<GameApplication> {
public:
    static constexpr const char* MAIN_MENU_SCENE = "MainMenu";
    static constexpr const char* QUEST_SCENE = "Quest";
    // Shown in place of a scene whose story content could not be loaded.
    static constexpr const char* ERROR_SCENE = "Error";

    // --- game-wide statics ----------------------------------------------------------------------
    static inline GameApplication* instance = nullptr;
    static inline std::unique_ptr<ISystemTimer> SystemTimer;
    static inline std::unique_ptr<INotificationCenter> Notifications;
    static inline std::unique_ptr<StringsProject> Strings;
    static inline bool WasMainMenuShown = false;
    // The chapter picked for the next fresh run; the chat scene takes it and clears it.
    static inline std::optional<ChapterFiguresState> ChapterToStartFrom;
    // Whole seconds to add to a running wait.
    static inline std::int32_t PassedTimeFromTimer = 0;
    // The last content error reported, for the error screen.
    static inline std::string LastContentError;

    // --- settings of the scene ------------------------------------------------------------------
    // Before start-up the template of the achievement system (AchievementsSetup::CreateTemplate);
    // afterwards the live copy made from it.
    AchievementsSystem* Achievements = nullptr;
    // Exposes "SoundsVolume" and "MusicVolume" in dB; optional.
    engine::AudioMixer* Mixer = nullptr;

    GameApplication() = default;

    // --- scene flow -----------------------------------------------------------------------------
    // Loads "MainMenu" at the end of the frame.
    static void ExitToMainMenu();
    static void StartGame(bool bonus);
    static void ResumeGame();
    static void ExitGame();

    // --- story-progress records -----------------------------------------------------------------
    static std::unique_ptr<QuestSave> CreateNewGameSave();
    static void ResetMainPartProgress();
    static void ResetBonusPartProgress();

    // --- game status flags (each change is saved at once) ---------------------------------------
    static bool WasGameCompletedOnce();
    static void SaveGameStatusAsCompleted();
    static bool WasQuestStarted();
    static void SetQuestStarted(bool value, bool bonus);
    static bool WasBonusChapterStarted();
    static bool WasBonusChapterWarningShown();
    static void SetBonusChapterWarningShown(bool value);
    static bool ShowChaptersOnPlay(bool bonus);
    static void SetQuestCompleted();

    // --- chapters, endings, achievements --------------------------------------------------------
    static void OnNewChapterStarted(const std::string& videID, std::int32_t karma);
    static void OnEndingHappened(const std::string& chapter, std::int32_t id, bool success);
    // Null for a chapter never entered; never creates an entry.
    static const ChapterFiguresState* GetChapterState(const std::string& videID);
    static AchievementsSystem* GetAchievements();
    static void ApplySettings(const Settings& settings);
    // A content file could not be loaded: logged, and the error screen replaces the scene at
    // the end of the frame (when one is registered).
    static void ReportContentError(const std::string& message);

    void OnAchievementCompleted(Achievement& achievement);
    void OnAchievementHasChanged(Achievement& achievement);

    // The game status record of the live instance (null without one).
    static GameStatusSave* GameSave();

    // Clears every static (the instance pointer included) so the next test starts from a
    // fresh process state. Objects are the runtime's business (Runtime::ResetForTests).
    static void ResetForTests();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static void SetShowChaptersOnPlay(bool value, bool bonus);
    static void SaveStatus();

    engine::InstanceOnly<GameStatusSave> gameSave;
};

}  // namespace game
