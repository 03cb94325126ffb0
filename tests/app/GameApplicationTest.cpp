#include "app/GameApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "CaseName.h"
#include "achievements/AchievementsSetup.h"
#include "achievements/AchievementsSystem.h"
#include "app/Settings.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/SceneManager.h"
#include "quest/QuestFixture.h"
#include "save/BaseSave.h"
#include "save/BonusPartQuestSave.h"
#include "save/GameStatusSave.h"
#include "save/MainPartQuestSave.h"

namespace {

using game::GameApplication;

class GameApplicationTest : public questtest::GameTest {
protected:
    std::filesystem::path GameFile() const {
        return game::BaseSave::GetPathToGameSaveFolder() / "Game";
    }
    // Loads into a new object, so the assertions see what is on disk rather than the status held
    // in memory. A failed load marks the test as failed but still returns the object.
    static game::GameStatusSave ReadGameFile() {
        game::GameStatusSave saved;
        EXPECT_TRUE(saved.Load());
        return saved;
    }
    // Counts exact matches in the event list inherited from the base fixture.
    long Count(const std::string& event) const {
        return std::count(events.begin(), events.end(), event);
    }
};

TEST_F(GameApplicationTest, FirstInstanceSetsUpServicesAndALaterCopyDestroysItself) {
    GameApplication* first = MakeApplication("GameApplication", [](GameApplication& app) {
        app.Achievements = game::AchievementsSetup::CreateTemplate(nullptr);
    });
    Tick();
    ASSERT_EQ(GameApplication::instance, first);
    ASSERT_NE(GameApplication::Strings, nullptr);
    EXPECT_NE(GameApplication::SystemTimer, nullptr);
    EXPECT_NE(GameApplication::Notifications, nullptr);
    EXPECT_TRUE(first->gameObject()->IsPersistent());

    // The live system is an active child, not the inactive template.
    game::AchievementsSystem* live = GameApplication::GetAchievements();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->gameObject()->name, "AchievementSystem");
    EXPECT_EQ(live->gameObject()->parent(), first->gameObject());
    EXPECT_TRUE(live->gameObject()->activeInHierarchy());
    EXPECT_FALSE(live->Achievements.value.empty());

    const game::StringsProject* strings = GameApplication::Strings.get();
    engine::ObjectHandle second = MakeApplication("AnotherApplication")->gameObject()->Handle();
    Tick();
    EXPECT_EQ(GameApplication::instance, first);
    EXPECT_FALSE(second) << "the later copy destroys its own object";
    EXPECT_EQ(GameApplication::Strings.get(), strings) << "start-up work must not repeat";
}

TEST_F(GameApplicationTest, AnEndingFoundTwiceIsReportedAndSavedOnce) {
    MakeApplication("GameApplication", [](GameApplication& app) {
        app.Achievements = game::AchievementsSetup::CreateTemplate(nullptr);
    });
    Tick();
    GameApplication::OnEndingHappened("Chapter1", 39, false);
    EXPECT_EQ(Count("OnQuestEnding"), 1);
    ASSERT_TRUE(std::filesystem::exists(GameFile()));
    const game::ChapterFiguresState* chapter = GameApplication::GetChapterState("Chapter1");
    ASSERT_NE(chapter, nullptr);
    EXPECT_EQ(chapter->FoundEndings, std::vector<std::int32_t>{39});

    // With the file deleted, a second save would make it reappear, so its absence afterwards
    // proves that nothing was written.
    std::filesystem::remove(GameFile());
    GameApplication::OnEndingHappened("Chapter1", 39, false);
    EXPECT_EQ(Count("OnQuestEnding"), 1);
    EXPECT_FALSE(std::filesystem::exists(GameFile())) << "a known ending must not save";
}

TEST_F(GameApplicationTest, StartGameRecordsTheStoryLineAndLoadsTheChat) {
    bool questLoaded = false;
    engine::SceneManager::Register("Quest", [&] { questLoaded = true; });
    MakeApplication();
    Tick();
    GameApplication::GameSave()->ShowChaptersListOnMainPlay = true;
    GameApplication::GameSave()->ShowChaptersListOnBonusPlay = true;

    GameApplication::StartGame(true);
    game::GameStatusSave saved = ReadGameFile();
    EXPECT_TRUE(saved.WasQuestStarted);
    EXPECT_TRUE(saved.WasBonusChapterStarted);
    EXPECT_FALSE(saved.ShowChaptersListOnBonusPlay);
    EXPECT_TRUE(saved.ShowChaptersListOnMainPlay) << "the other story line is left alone";
    EXPECT_FALSE(questLoaded) << "the scene loads at the end of the frame";
    Tick();
    EXPECT_TRUE(questLoaded);
    EXPECT_EQ(GameApplication::CreateNewGameSave()->GetPathToGameSaveFile().filename(), "Bonus");

    // A later process resumes the story line played last.
    testsupport::ResetProcessState();
    engine::Preferences::Open(engine::Files::DataPath("prefs.json"));
    MakeApplication();
    Tick();
    EXPECT_TRUE(GameApplication::WasBonusChapterStarted());
    GameApplication::ResumeGame();
    EXPECT_TRUE(ReadGameFile().WasBonusChapterStarted);
}

// Writes all three saves first, then resets the main part, and reads each one back through a new
// object to see which changed.
TEST_F(GameApplicationTest, ResettingOnePartLeavesTheOtherAndTheStatusAlone) {
    MakeApplication();
    Tick();
    GameApplication::SaveGameStatusAsCompleted();
    game::BonusPartQuestSave bonus;
    bonus.BeginChapter("DLC_02");
    ASSERT_TRUE(bonus.Save());
    game::MainPartQuestSave main;
    main.BeginChapter("Chapter3.Part1");
    ASSERT_TRUE(main.Save());

    GameApplication::ResetMainPartProgress();
    game::MainPartQuestSave mainAfter;
    ASSERT_TRUE(mainAfter.Load());
    // Loading still succeeds after the reset, so the main save stays readable and simply has no
    // active chapter.
    EXPECT_FALSE(mainAfter.ActiveChapter.has_value());
    game::BonusPartQuestSave bonusAfter;
    ASSERT_TRUE(bonusAfter.Load());
    EXPECT_TRUE(bonusAfter.ActiveChapter.has_value());
    EXPECT_TRUE(ReadGameFile().WasGameIsCompleted);
}

struct VolumeCase {
    const char* name;
    float level;
    float decibels;
};

class ApplySettingsTest : public GameApplicationTest,
                          public ::testing::WithParamInterface<VolumeCase> {};

// The expected mapping is 80 * level - 80 decibels: 0 gives -80, 0.5 gives -40 and 1 gives 0.
TEST_P(ApplySettingsTest, LevelsMapLinearlyToDecibels) {
    engine::AudioMixer mixer;
    MakeApplication("GameApplication", [&](GameApplication& app) { app.Mixer = &mixer; });
    Tick();
    game::Settings settings;
    settings.SoundLevel = GetParam().level;
    // Music gets the complement of the sound level, so swapped channels would show at levels 0 and
    // 1. At 0.5 both are -40 and a swap would go unnoticed.
    settings.MusicLevel = 1.0f - GetParam().level;
    GameApplication::ApplySettings(settings);
    // The starting value 1.0 lies above the highest expected result, 0 dB, so an output left
    // unwritten cannot pass.
    float sounds = 1.0f;
    float music = 1.0f;
    ASSERT_TRUE(mixer.GetFloat("SoundsVolume", sounds));
    ASSERT_TRUE(mixer.GetFloat("MusicVolume", music));
    EXPECT_FLOAT_EQ(sounds, GetParam().decibels);
    EXPECT_FLOAT_EQ(music, -80.0f - GetParam().decibels);
}

INSTANTIATE_TEST_SUITE_P(Levels, ApplySettingsTest,
                         ::testing::Values(VolumeCase{"Half", 0.5f, -40.0f},
                                           VolumeCase{"Full", 1.0f, 0.0f},
                                           VolumeCase{"Silent", 0.0f, -80.0f}),
                         testing_names::ByName());

}  // namespace
