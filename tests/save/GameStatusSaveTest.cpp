#include "save/GameStatusSave.h"

#include <gtest/gtest.h>

#include <string>

#include "CaseName.h"
#include "engine/platform/PlatformFixture.h"

namespace {

using game::AchievementState;
using game::GameStatusSave;

class GameStatusSaveTest : public platformtest::PlatformTest {
protected:
    std::filesystem::path SaveFile() const { return dir / "Saves" / "Game"; }
    // The folder is made here because the game creates it only when it saves.
    void WriteSave(const std::string& text) const {
        std::filesystem::create_directories(dir / "Saves");
        WriteBytes(SaveFile(), text);
    }
};

TEST(GameStatusRecord, AddEndingOnlyOncePerChapter) {
    GameStatusSave save;
    EXPECT_TRUE(save.AddEnding("Chapter1", 39));
    // The result tells whether the ending is new, so a repeat returns false and leaves the list
    // alone. Endings keep the order in which they were found.
    EXPECT_FALSE(save.AddEnding("Chapter1", 39));
    EXPECT_TRUE(save.AddEnding("Chapter1", 41));
    EXPECT_TRUE(save.AddEnding("EndNoMoney", 78));
    ASSERT_EQ(save.Chapters().size(), 2u);
    EXPECT_EQ(save.Chapters()[0].FoundEndings, (std::vector<std::int32_t>{39, 41}));
    EXPECT_EQ(save.Chapters()[1].VideID, "EndNoMoney");
    // A chapter first entered through an ending starts with karma 0.
    EXPECT_EQ(save.Chapters()[1].Karma, 0);
}

TEST(GameStatusRecord, SetKarmaReplacesKarmaAndKeepsEndings) {
    GameStatusSave save;
    save.SetKarma("Chapter2.Part1", 3);
    save.AddEnding("Chapter2.Part1", 136);
    // The new karma replaces the old one and is not added to it: 3 and then -8 gives -8, not -5.
    save.SetKarma("Chapter2.Part1", -8);
    ASSERT_EQ(save.Chapters().size(), 1u);
    EXPECT_EQ(save.Chapters()[0].Karma, -8);
    EXPECT_EQ(save.Chapters()[0].FoundEndings, std::vector<std::int32_t>{136});
    // Ids are compared exactly.
    save.SetKarma("chapter2.part1", 1);
    EXPECT_EQ(save.Chapters().size(), 2u);
}

TEST(GameStatusRecord, UpdateAchievementKeepsTheObjectAndMovesItLast) {
    GameStatusSave save;
    auto first = std::make_shared<AchievementState>();
    first->ID = "AchievementMyBad";
    auto second = std::make_shared<AchievementState>();
    second->ID = "AchievementTheGamer";
    save.UpdateAchievement(first);
    save.UpdateAchievement(second);
    // A separate object with the same ID. Entries are matched by ID, so it takes the place of the
    // first one and goes to the end of the list.
    auto again = std::make_shared<AchievementState>(*first);
    again->Completed = true;
    save.UpdateAchievement(again);
    ASSERT_EQ(save.Achievements().size(), 2u);
    // These compare pointers, not contents: the list holds the very objects it was given.
    EXPECT_EQ(save.Achievements()[0], second);
    EXPECT_EQ(save.Achievements()[1], again);
    // The live object: a change after the update is in the list at once.
    again->Count = 5;
    EXPECT_EQ(save.Achievements()[1]->Count, 5);
}

TEST_F(GameStatusSaveTest, FreshInstallLoadsNothingAndCreatesNoFolder) {
    GameStatusSave save;
    // With no file, Load returns false and leaves the disk untouched; the folder appears with the
    // first Save.
    EXPECT_FALSE(save.Load());
    EXPECT_FALSE(std::filesystem::exists(dir / "Saves"));
    EXPECT_EQ(save.GetPathToGameSaveFile(), dir / "Saves" / "Game");
    EXPECT_TRUE(save.Save());
    EXPECT_TRUE(std::filesystem::is_regular_file(SaveFile()));
}

TEST_F(GameStatusSaveTest, WritesTheFileFormatToTheLetter) {
    GameStatusSave save;
    save.WasQuestStarted = true;
    save.AddEnding("Chapter1", 39);
    auto state = std::make_shared<AchievementState>();
    state->ID = "AchievementTheExplorer";
    state->CustomState = "3";
    save.UpdateAchievement(state);
    // An achievement without ID or custom state is written with null for both, not with empty
    // strings.
    save.UpdateAchievement(std::make_shared<AchievementState>());
    ASSERT_TRUE(save.Save());
    // The whole text is compared, so member order, two-space indentation and the lack of a final
    // line break are all part of the format.
    EXPECT_EQ(ReadBytes(SaveFile()), R"({
  "WasGameIsCompleted": false,
  "WasQuestStarted": true,
  "WasBonusChapterStarted": false,
  "WasBonusChapterWarningShown": false,
  "ShowChaptersListOnMainPlay": false,
  "ShowChaptersListOnBonusPlay": false,
  "Chapters": [
    {
      "VideID": "Chapter1",
      "Karma": 0,
      "FoundEndings": [
        39
      ]
    }
  ],
  "Achievements": [
    {
      "ID": "AchievementTheExplorer",
      "Revealed": false,
      "Completed": false,
      "CustomState": "3",
      "Count": 0
    },
    {
      "ID": null,
      "Revealed": false,
      "Completed": false,
      "CustomState": null,
      "Count": 0
    }
  ]
})");
}

TEST_F(GameStatusSaveTest, RoundTripKeepsEveryProperty) {
    GameStatusSave save;
    // Two of the six flags stay false, so a flag saved or loaded under another's name is likely to
    // show.
    save.WasGameIsCompleted = true;
    save.WasBonusChapterStarted = true;
    save.WasBonusChapterWarningShown = true;
    save.ShowChaptersListOnBonusPlay = true;
    save.SetKarma("DLC_02", -6);
    save.AddEnding("DLC_02", 262);
    save.AddEnding("Chapter1", 52);
    auto state = std::make_shared<AchievementState>();
    state->ID = "AchievementTheGamer";
    state->Revealed = true;
    // Separators and letters outside ASCII have to come back unchanged.
    state->CustomState = "M.WORD-12;Строка;";
    state->Count = 2;
    save.UpdateAchievement(state);
    ASSERT_TRUE(save.Save());

    GameStatusSave loaded;
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.WasGameIsCompleted, true);
    EXPECT_EQ(loaded.WasQuestStarted, false);
    EXPECT_EQ(loaded.WasBonusChapterStarted, true);
    EXPECT_EQ(loaded.WasBonusChapterWarningShown, true);
    EXPECT_EQ(loaded.ShowChaptersListOnMainPlay, false);
    EXPECT_EQ(loaded.ShowChaptersListOnBonusPlay, true);
    EXPECT_EQ(loaded.Chapters(), save.Chapters());
    ASSERT_EQ(loaded.Achievements().size(), 1u);
    // The contents are equal, but the next check shows that loading builds its own object and does
    // not share the saved one.
    EXPECT_EQ(*loaded.Achievements()[0], *state);
    EXPECT_NE(loaded.Achievements()[0], state);
}

TEST_F(GameStatusSaveTest, HandEditedFilesLoadWhatTheyHold) {
    // Unknown members are skipped, nested ones included, and a null list loads as an empty one.
    WriteSave(R"({"WasQuestStarted": true, "Extra": {"x": [1, 2]}, "Chapters": null,
                  "Achievements": null})");
    GameStatusSave save;
    // A property the file lacks takes its constructor value, whatever the record held before.
    save.ShowChaptersListOnMainPlay = true;
    ASSERT_TRUE(save.Load());
    EXPECT_TRUE(save.WasQuestStarted);
    EXPECT_FALSE(save.ShowChaptersListOnMainPlay);
    EXPECT_TRUE(save.Chapters().empty());
    EXPECT_TRUE(save.Achievements().empty());
}

struct DamagedCase {
    const char* name;
    const char* text;
};

class DamagedGameStatus : public GameStatusSaveTest,
                          public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedGameStatus, IsMovedAsideAndTheRecordStartsFresh) {
    WriteSave(GetParam().text);
    GameStatusSave save;
    // This ending is there to show that the failed load does not clear the record: it is still
    // counted afterwards.
    save.AddEnding("Chapter1", 39);
    EXPECT_FALSE(save.Load());
    EXPECT_EQ(save.Chapters().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    bool kept = false;
    for (const std::string& name : Listing(dir / "Saves")) {
        // The file is renamed within its folder, and the name gets a further part after this
        // prefix, so only the start is compared.
        if (name.starts_with("Game.damaged-"))
            kept = true;
    }
    EXPECT_TRUE(kept);
    EXPECT_NE(FindLog(engine::LogLevel::Error, "Save Game is damaged"), "");
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedGameStatus,
                         ::testing::Values(DamagedCase{"NotJson", "not json"},
                                           DamagedCase{"Empty", ""},
                                           DamagedCase{"AnArray", "[1, 2]"},
                                           DamagedCase{"Null", "null"}),
                         testing_names::ByName());

// A hand-edited file loads with its values: one value that does not fit keeps its default, and
// the file stays where it is.
struct BadFieldCase {
    const char* name;
    const char* member;  // as the log names it
    const char* value;
};

class BadFieldGameStatus : public GameStatusSaveTest,
                           public ::testing::WithParamInterface<BadFieldCase> {};

TEST_P(BadFieldGameStatus, KeepsItsDefaultWhileTheRestLoads) {
    const std::string member = GetParam().member;
    const std::string top = member.substr(0, member.find('['));
    WriteSave(R"({"WasBonusChapterStarted": true, ")" + top + "\": " + GetParam().value + "}");
    GameStatusSave save;
    EXPECT_TRUE(save.Load());
    EXPECT_TRUE(save.WasBonusChapterStarted) << "the member beside it loads";
    EXPECT_TRUE(std::filesystem::exists(SaveFile()));
    EXPECT_NE(FindLog(engine::LogLevel::Warning, "Save: " + member), "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadFieldGameStatus,
    ::testing::Values(BadFieldCase{"FlagNotBool", "WasQuestStarted", R"("yes")"},
                      BadFieldCase{"KarmaFraction", "Chapters[0].Karma", R"([{"Karma": 1.5}])"},
                      BadFieldCase{"EndingNull", "Chapters[0].FoundEndings[0]",
                                   R"([{"FoundEndings": [null]}])"},
                      BadFieldCase{"ChaptersNotAnArray", "Chapters", "{}"}),
    testing_names::ByName());

}  // namespace
