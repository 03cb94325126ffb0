#include "save/QuestSave.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CaseName.h"
#include "engine/platform/PlatformFixture.h"
#include "save/BonusPartQuestSave.h"
#include "save/MainPartQuestSave.h"

namespace {

using game::BonusPartQuestSave;
using game::MainPartQuestSave;
using game::MessageState;
using game::MessageType;
using game::MusicType;
using game::NpcType;

std::vector<int> Ids(const std::vector<MessageState>& list) {
    std::vector<int> ids;
    for (const MessageState& entry : list) ids.push_back(entry.ID);
    return ids;
}

TEST(QuestJournal, LinesOfOneNodeShareAnEntry) {
    MainPartQuestSave save;
    save.BeginChapter("Chapter1");
    save.AddNpcMessage(4, NpcType::Plumpy);
    save.AddNpcMessage(4, NpcType::Plumpy);
    save.AddNpcMessage(4, NpcType::Plumpy);
    ASSERT_TRUE(save.ActiveRecord);
    // Index counts the lines shown from the node, starting at 1. The entry is still open, so the
    // chapter's messages stay empty.
    EXPECT_EQ(save.ActiveRecord->Index, 3);
    EXPECT_EQ(save.ActiveRecord->NPC, NpcType::Plumpy);
    EXPECT_TRUE(save.ActiveChapter->Messages.empty());
}

TEST(QuestJournal, ChoiceReplacesTheOpenEntryOfItsNode) {
    MainPartQuestSave save;
    save.BeginChapter("Chapter1");
    save.AddSystemMessage(1);
    save.AddNpcMessage(5, NpcType::Character);
    // The choice belongs to node 5, which is already open, so it takes over that entry and does
    // not close it. Only node 1 is in the journal, closed when node 5 began.
    save.AddChoice(5, 1, true, false);
    EXPECT_EQ(Ids(save.ActiveChapter->Messages), std::vector<int>{1});
    ASSERT_TRUE(save.ActiveRecord);
    EXPECT_EQ(save.ActiveRecord->Type, MessageType::Choice);
    EXPECT_EQ(save.ActiveRecord->Choice, 1);
    EXPECT_TRUE(save.ActiveRecord->KeyPoint);
    EXPECT_FALSE(save.ActiveRecord->PrintToChat);
    // The speaker set by the message is cleared, because the entry is now a choice.
    EXPECT_EQ(save.ActiveRecord->NPC, NpcType::NonNPC);
}

TEST(QuestJournal, ClosedEntriesCarryMusicAndKarma) {
    MainPartQuestSave save;
    save.DecreaseKarma(-3);  // nothing open: nothing changes
    EXPECT_EQ(save.Karma, 0);
    save.BeginChapter("Chapter1");
    save.AddNpcMessage(1, NpcType::Blonde);
    // The music changes after the entry was opened and still ends up in it, since the value is
    // taken at closing time.
    save.Music = MusicType::Scary;
    // The amount is added with its sign, so -2 lowers karma from 0 to -2.
    save.DecreaseKarma(-2);
    EXPECT_EQ(save.ActiveRecord->Karma, -2);
    save.AddMinigame(2);
    // The new open entry starts at 0; it gets the running karma only when it is closed in turn.
    EXPECT_EQ(save.ActiveRecord->Karma, 0);
    const MessageState& closed = save.ActiveChapter->Messages.back();
    EXPECT_EQ(closed.Music, MusicType::Scary);
    EXPECT_EQ(closed.Karma, -2);
    EXPECT_EQ(save.ActiveRecord->Type, MessageType::Minigame);
}

TEST(QuestJournal, BeginChapterClosesAndMovesTheChapter) {
    MainPartQuestSave save;
    save.BeginChapter("Chapter1");
    // Chapter1 has no entries yet, but it is still moved to the finished list, with empty
    // messages.
    save.BeginChapter("Chapter2.Part1");
    save.AddNpcMessage(3, NpcType::Biker);
    // Set while node 3 is open, so the closed entry below carries 5. The total itself goes on into
    // the next chapter.
    save.Karma = 5;
    save.BeginChapter("Chapter2.Part2");
    ASSERT_EQ(save.Chapters.size(), 2u);
    EXPECT_TRUE(save.Chapters[0].Messages.empty());
    EXPECT_EQ(save.Chapters[1].VideId, "Chapter2.Part1");
    EXPECT_EQ(Ids(save.Chapters[1].Messages), std::vector<int>{3});
    EXPECT_EQ(save.Chapters[1].Messages[0].Karma, 5);
    EXPECT_EQ(save.ActiveChapter->VideId, "Chapter2.Part2");
    EXPECT_FALSE(save.ActiveRecord);
    EXPECT_EQ(save.Karma, 5);
}

// ---- Rewind ------------------------------------------------------------------------------------

struct RewindCase {
    const char* name;
    std::vector<bool> keyPoints;  // the closed journal, ids 1..n
    std::vector<int> journalAfter;
    int openAfter;  // 0: nothing open
    // True when an entry is reopened and its music and karma become the current ones again.
    bool takesMusicAndKarma;
};

class Rewind : public ::testing::TestWithParam<RewindCase> {};

TEST_P(Rewind, DropsTheLatestKeyPointAndAfter) {
    const RewindCase& c = GetParam();
    MainPartQuestSave save;
    save.BeginChapter("Chapter1");
    for (std::size_t i = 0; i < c.keyPoints.size(); ++i) {
        const int id = static_cast<int>(i) + 1;
        // Each entry gets its own values, such as music 3 and karma 30 for id 3, so the checks can
        // tell which entry a rewind restored.
        save.Music = static_cast<MusicType>(id % 4);
        save.Karma = id * 10;
        if (c.keyPoints[i])
            save.AddChoice(id, 0, true, true);
        else
            save.AddNpcMessage(id, NpcType::Character);
        save.AddSystemMessage(100 + id);  // closes the entry; replaced by the next one
        // The helper entry has done its work by closing the one before. If it stayed open, the
        // next call would close it too, and 100 + id would appear in the journal.
        save.ActiveRecord.reset();
    }
    // An entry is open when the rewind starts. It is discarded in each case, even without a key
    // point.
    save.AddNpcMessage(99, NpcType::Character);
    save.Music = MusicType::Calm;
    save.Karma = -1;
    // With key points 2 and 4 among five entries, the rewind drops 4, 5 and the open 99, then
    // takes 3 out of the journal and reopens it. That leaves 1 and 2 closed, with karma 30 and
    // music 3.
    save.RewindToKeyPoint();
    EXPECT_EQ(Ids(save.ActiveChapter->Messages), c.journalAfter) << c.name;
    if (c.openAfter == 0) {
        EXPECT_FALSE(save.ActiveRecord) << c.name;
    } else {
        ASSERT_TRUE(save.ActiveRecord) << c.name;
        EXPECT_EQ(save.ActiveRecord->ID, c.openAfter) << c.name;
    }
    if (c.takesMusicAndKarma) {
        EXPECT_EQ(save.Karma, c.openAfter * 10) << c.name;
        EXPECT_EQ(save.Music, static_cast<MusicType>(c.openAfter % 4)) << c.name;
    } else {
        // With no entry left to reopen, the music and karma set just before the rewind stay.
        EXPECT_EQ(save.Karma, -1) << c.name;
        EXPECT_EQ(save.Music, MusicType::Calm) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Rewind,
    ::testing::Values(RewindCase{"KeyPointInTheMiddle", {false, true, false}, {}, 1, true},
                      RewindCase{"NoKeyPoint", {false, false, false}, {}, 0, false},
                      RewindCase{"LatestOfTwo", {false, true, false, true, false}, {1, 2}, 3, true},
                      RewindCase{"KeyPointFirst", {true, false}, {}, 0, false},
                      RewindCase{"EmptyJournal", {}, {}, 0, false}),
    testing_names::ByName());

TEST(QuestJournal, RewindTouchesOnlyTheActiveChapter) {
    MainPartQuestSave save;
    // Without an active chapter the rewind does nothing and creates none.
    save.RewindToKeyPoint();
    EXPECT_FALSE(save.ActiveChapter);
    save.BeginChapter("Chapter1");
    save.AddChoice(1, 0, true, true);
    save.BeginChapter("Chapter2.Part1");
    save.RewindToKeyPoint();
    // The key point in the finished chapter is not searched for, so its entry stays although the
    // active chapter has none.
    EXPECT_EQ(Ids(save.Chapters[0].Messages), std::vector<int>{1});
}

TEST(QuestJournal, ResetForgetsTheRunButKeepsKarma) {
    MainPartQuestSave save;
    save.BeginChapter("Chapter1");
    save.AddNpcMessage(1, NpcType::Somebody);
    save.BeginChapter("Chapter2.Part1");
    save.Music = MusicType::Dynamic;
    save.Karma = -4;
    save.ResetProgress();
    EXPECT_TRUE(save.Chapters.empty());
    EXPECT_FALSE(save.ActiveChapter);
    EXPECT_FALSE(save.ActiveRecord);
    EXPECT_EQ(save.Music, MusicType::No);
    // Karma is the one value that outlives the reset; music goes back to No with the rest.
    EXPECT_EQ(save.Karma, -4);
}

// ---- Files -------------------------------------------------------------------------------------

class QuestSaveFiles : public platformtest::PlatformTest {};

TEST_F(QuestSaveFiles, RoundTripReproducesEveryProperty) {
    MainPartQuestSave save;
    save.BeginChapter("Chapter1");
    save.AddNpcMessage(1, NpcType::Dictophone);
    save.AddChoice(2, 1, true, false);
    save.BeginChapter("Chapter2.Part1");
    save.AddSystemMessage(7);
    // 12.75 has an exact binary form, so the loaded entry can be compared for plain equality.
    save.ActiveRecord->PassedTime = 12.75;
    save.Karma = -9;
    save.Music = MusicType::Calm;
    ASSERT_TRUE(save.Save());

    MainPartQuestSave loaded;
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.Chapters, save.Chapters);
    EXPECT_EQ(loaded.ActiveChapter, save.ActiveChapter);
    EXPECT_EQ(loaded.ActiveRecord, save.ActiveRecord);
    EXPECT_EQ(loaded.Music, MusicType::Calm);
    EXPECT_EQ(loaded.Karma, -9);
}

TEST_F(QuestSaveFiles, EachPartHasItsOwnFile) {
    MainPartQuestSave main;
    main.Karma = 3;
    ASSERT_TRUE(main.Save());
    BonusPartQuestSave bonus;
    // The main part has just been saved, yet the bonus part finds nothing to load, because it
    // looks for a file of its own.
    EXPECT_FALSE(bonus.Load());
    bonus.Karma = 8;
    ASSERT_TRUE(bonus.Save());
    EXPECT_EQ(Listing(dir / "Saves"), (std::set<std::string>{"Bonus", "Quest"}));
    MainPartQuestSave again;
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.Karma, 3);
}

TEST_F(QuestSaveFiles, WritesMembersInFileOrderWithEnumsAsNumbers) {
    BonusPartQuestSave save;
    save.BeginChapter("DLC_01");
    save.AddNpcMessage(3, NpcType::Blonde);
    // The second message closes the first, so the expected text shows a closed entry and an open
    // one; both have the same members.
    save.AddNpcMessage(4, NpcType::Cripple);
    ASSERT_TRUE(save.Save());
    // Enums are stored by value, here 5 and 2 for the two speakers, so renumbering an enum would
    // change the meaning of existing files.
    EXPECT_EQ(ReadBytes(dir / "Saves" / "Bonus"), R"({
  "Chapters": [],
  "ActiveChapter": {
    "VideId": "DLC_01",
    "Messages": [
      {
        "Type": 0,
        "Music": 0,
        "NPC": 5,
        "ID": 3,
        "Choice": -1,
        "Index": 1,
        "KeyPoint": false,
        "PassedTime": 0.0,
        "Karma": 0,
        "PrintToChat": false
      }
    ]
  },
  "ActiveRecord": {
    "Type": 0,
    "Music": 0,
    "NPC": 2,
    "ID": 4,
    "Choice": -1,
    "Index": 1,
    "KeyPoint": false,
    "PassedTime": 0.0,
    "Karma": 0,
    "PrintToChat": false
  },
  "Music": 0,
  "Karma": 0
})");
    // Without a chapter or an open entry, both members are written as null and not left out.
    MainPartQuestSave empty;
    ASSERT_TRUE(empty.Save());
    EXPECT_EQ(ReadBytes(dir / "Saves" / "Quest"), R"({
  "Chapters": [],
  "ActiveChapter": null,
  "ActiveRecord": null,
  "Music": 0,
  "Karma": 0
})");
}

// The journal is written after every node from text kept between writes; whatever changed in
// between, the file must be what a write of the whole record gives.
TEST_F(QuestSaveFiles, EveryWriteIsTheWholeRecordWhateverChangedBetween) {
    MainPartQuestSave save;
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"nothing yet", [] {}},
        {"first chapter", [&] { save.BeginChapter("Chapter1"); }},
        {"entries close",
         [&] {
             for (int id = 1; id <= 6; ++id) save.AddNpcMessage(id, NpcType::Plumpy);
         }},
        {"key point", [&] { save.AddChoice(7, 2, true, true); }},
        {"after it",
         [&] {
             save.AddNpcMessage(8, NpcType::Biker);
             save.AddSystemMessage(9);
             save.AddMinigame(10);
         }},
        {"rewound", [&] { save.RewindToKeyPoint(); }},
        {"regrown", [&] { save.AddNpcMessage(11, NpcType::Biker); }},
        {"old entry edited", [&] { save.ActiveChapter->Messages[1].PassedTime = 3.5; }},
        {"first entry edited", [&] { save.ActiveChapter->Messages[0].Karma = -4; }},
        {"last entry dropped", [&] { save.ActiveChapter->Messages.pop_back(); }},
        {"next chapter", [&] { save.BeginChapter("Chapter2.Part1"); }},
        {"its entries",
         [&] {
             save.AddSystemMessage(1);
             save.AddNpcMessage(2, NpcType::Cripple);
         }},
        {"closed chapter edited", [&] { save.Chapters[0].Messages[2].Index = 4; }},
        {"closed chapter renamed", [&] { save.Chapters[0].VideId = "Chapter1b"; }},
        {"entries cleared", [&] { save.ActiveChapter->Messages.clear(); }},
        {"grown again", [&] { save.AddNpcMessage(3, NpcType::Cripple); }},
        {"no active chapter", [&] { save.ActiveChapter.reset(); }},
        {"reset", [&] { save.ResetProgress(); }},
        {"fresh run",
         [&] {
             save.BeginChapter("Chapter1");
             save.AddNpcMessage(1, NpcType::Dictophone);
             save.AddNpcMessage(2, NpcType::Dictophone);
         }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step();
        ASSERT_TRUE(save.WriteLatest());
        EXPECT_EQ(ReadBytes(dir / "Saves" / "Quest.latest"), game::SaveJson::WriteText(save));
    }

    // A record loaded over the one last written.
    MainPartQuestSave other;
    other.BeginChapter("Chapter3");
    other.AddNpcMessage(5, NpcType::Blonde);
    other.AddNpcMessage(6, NpcType::Blonde);
    ASSERT_TRUE(other.Save());
    ASSERT_TRUE(save.Load());
    ASSERT_TRUE(save.Save());
    EXPECT_EQ(ReadBytes(dir / "Saves" / "Quest"), game::SaveJson::WriteText(other));
}

TEST_F(QuestSaveFiles, HandEditedRecordsKeepDefaultsAndSkipUnknownMembers) {
    std::filesystem::create_directories(dir / "Saves");
    // The null in the message list is skipped, so one entry remains. Members it lacks take their
    // defaults, Choice -1 and Index 1, not zero.
    WriteBytes(dir / "Saves" / "Quest", R"({"Karma": -2, "Future": true,
        "ActiveChapter": {"VideId": "Chapter1", "Messages": [{"ID": 9, "Type": 2, "Extra": 1}, null]},
        "ActiveRecord": {"ID": 10}, "Chapters": null})");
    MainPartQuestSave save;
    // The file has no Music member, so loading resets this value to No and does not keep it.
    save.Music = MusicType::Scary;
    ASSERT_TRUE(save.Load());
    EXPECT_EQ(save.Karma, -2);
    EXPECT_EQ(save.Music, MusicType::No);
    EXPECT_TRUE(save.Chapters.empty());
    ASSERT_EQ(save.ActiveChapter->Messages.size(), 1u);
    const MessageState& entry = save.ActiveChapter->Messages[0];
    EXPECT_EQ(entry.Type, MessageType::System);
    EXPECT_EQ(entry.Choice, -1);
    EXPECT_EQ(entry.Index, 1);
    EXPECT_EQ(save.ActiveRecord->ID, 10);
}

TEST_F(QuestSaveFiles, DamagedFilesAreKeptAsideAndLoadNothing) {
    std::filesystem::create_directories(dir / "Saves");
    for (const char* text : {"{", R"([{"Karma": 1}])"}) {
        WriteBytes(dir / "Saves" / "Quest", text);
        MainPartQuestSave save;
        save.Karma = 7;
        EXPECT_FALSE(save.Load()) << text;
        EXPECT_EQ(save.Karma, 7) << text;
        EXPECT_FALSE(std::filesystem::exists(dir / "Saves" / "Quest")) << text;
    }
    std::size_t kept = 0;
    for (const std::string& name : Listing(dir / "Saves"))
        kept += name.starts_with("Quest.damaged-");
    EXPECT_EQ(kept, 2u);
}

TEST_F(QuestSaveFiles, OneValueOutOfRangeKeepsItsDefaultAndTheRestLoads) {
    std::filesystem::create_directories(dir / "Saves");
    for (const char* text :
         {R"({"Karma": 4, "Music": 9})", R"({"Karma": 4, "ActiveRecord": {"ID": 3, "NPC": -1}})",
          R"({"Karma": 4, "ActiveRecord": {"ID": 3, "PassedTime": "1"}})"}) {
        WriteBytes(dir / "Saves" / "Quest", text);
        MainPartQuestSave save;
        EXPECT_TRUE(save.Load()) << text;
        EXPECT_EQ(save.Karma, 4) << text;
        EXPECT_EQ(save.Music, MusicType::No) << text;
        if (save.ActiveRecord) {
            EXPECT_EQ(save.ActiveRecord->ID, 3) << text;
            EXPECT_EQ(save.ActiveRecord->NPC, NpcType::NonNPC) << text;
            EXPECT_EQ(save.ActiveRecord->PassedTime, 0.0) << text;
        }
        EXPECT_TRUE(std::filesystem::exists(dir / "Saves" / "Quest")) << text;
    }
}

}  // namespace
