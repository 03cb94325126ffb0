#include "save/BaseSave.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "CaseName.h"
#include "engine/core/Event.h"
#include "engine/platform/PlatformFixture.h"
#include "save/GameStatusSave.h"
#include "save/MainPartQuestSave.h"

namespace {

using game::BaseSave;
using game::SaveProblem;

class SaveFileTest : public platformtest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        BaseSave::ResetForTests();
        std::filesystem::create_directories(dir / "Saves");
        watch = BaseSave::OnProblem().Subscribe(
            [this](const SaveProblem& problem) { problems.push_back(problem); });
    }
    void TearDown() override {
        watch.Reset();
        BaseSave::ResetForTests();
        PlatformTest::TearDown();
    }

    std::vector<std::string> Kept(const std::string& name) const {
        std::vector<std::string> kept;
        for (const std::string& entry : Listing(dir / "Saves")) {
            if (entry.starts_with(name + ".damaged-"))
                kept.push_back(entry);
        }
        return kept;
    }

    engine::Subscription watch;
    std::vector<SaveProblem> problems;
};

std::unique_ptr<BaseSave> MakeSave(const std::string& file) {
    if (file == "Game")
        return std::make_unique<game::GameStatusSave>();
    return std::make_unique<game::MainPartQuestSave>();
}

std::string Nested(std::size_t levels) {
    return R"({"Karma": 1, "Extra": )" + std::string(levels, '[') + std::string(levels, ']') + "}";
}

// A file that is not a save of ours must not stop the game, nor vanish without a word: it is
// moved aside, the player is told where it is kept, and the next start goes on as usual.
struct DamagedCase {
    const char* name;
    const char* file;
    std::string text;
};

class DamagedSave : public SaveFileTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedSave, IsKeptAsideAndTold) {
    const DamagedCase& damaged = GetParam();
    const std::filesystem::path file = dir / "Saves" / damaged.file;
    if (damaged.text == "17 MB") {
        // Valid, and of the right shape: only its size gives it away.
        WriteBytes(file, R"({"Karma": 1, "Pad": ")" + std::string(17 << 20, 'a') + "\"}");
    } else {
        WriteBytes(file, damaged.text);
    }
    for (int start = 0; start < 2; ++start) {
        std::unique_ptr<BaseSave> save = MakeSave(damaged.file);
        EXPECT_EQ(save->Load(), start == 1) << "the second start finds the fresh file";
        EXPECT_TRUE(save->Save()) << "the game goes on";
    }
    const std::vector<std::string> kept = Kept(damaged.file);
    ASSERT_EQ(kept.size(), 1u);
    ASSERT_EQ(problems.size(), 1u) << "told once, at the start that found it";
    EXPECT_EQ(problems[0].kind, SaveProblem::Kind::Damaged);
    EXPECT_EQ(problems[0].file, file);
    EXPECT_EQ(problems[0].kept, dir / "Saves" / kept[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedSave,
    ::testing::Values(DamagedCase{"GameDeeplyNested", "Game", Nested(200000)},
                      DamagedCase{"QuestDeeplyNested", "Quest", Nested(200000)},
                      DamagedCase{"QuestNestedPastTheLimit", "Quest", Nested(65)},
                      DamagedCase{"BadUtf8", "Quest",
                                  "{\"ActiveChapter\": {\"VideId\": \"\xC3\x28\"}}"},
                      DamagedCase{"NotJson", "Game", "progress: lots"},
                      DamagedCase{"OtherObject", "Quest", R"({"name": "a", "version": 2})"},
                      DamagedCase{"OverTheSizeCap", "Game", "17 MB"}),
    testing_names::ByName());

TEST_F(SaveFileTest, NestingOurOwnFilesReachLoads) {
    WriteBytes(dir / "Saves" / "Quest", Nested(60));
    game::MainPartQuestSave save;
    EXPECT_TRUE(save.Load());
    EXPECT_TRUE(problems.empty());
}

// A read that fails once (too many open files) decides for the whole run: the player told that
// the save cannot be read is not resumed from it a moment later, and nothing is written over it.
TEST_F(SaveFileTest, OneReadDecisionPerFilePerRun) {
    const std::filesystem::path file = dir / "Saves" / "Quest";
    game::MainPartQuestSave written;
    written.BeginChapter("Chapter1");
    ASSERT_TRUE(written.Save());
    BaseSave::ResetForTests();

    engine::Files::FailForTests(engine::FileStep::OpenForRead, EMFILE, 1, file);
    game::MainPartQuestSave first;
    EXPECT_FALSE(first.Load());
    game::MainPartQuestSave second;
    EXPECT_FALSE(second.Load()) << "the second read must not resume what the first refused";
    EXPECT_FALSE(second.ActiveChapter);
    EXPECT_FALSE(second.Save());
    EXPECT_FALSE(second.WriteLatest());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].kind, SaveProblem::Kind::Unreadable);
}

// The journal as each bubble lands: beside the file, newer than it, folded in by the next full
// save; a copy that a power cut tore is passed over for the file itself.
TEST_F(SaveFileTest, LatestCopyIsResumedUntilTheNextFullSave) {
    const std::filesystem::path latest = dir / "Saves" / "Quest.latest";
    game::MainPartQuestSave save;
    save.BeginChapter("Chapter1");
    ASSERT_TRUE(save.Save());
    save.AddNpcMessage(4, game::NpcType::Character);
    ASSERT_TRUE(save.WriteLatest());

    game::MainPartQuestSave resumed;
    ASSERT_TRUE(resumed.Load());
    ASSERT_TRUE(resumed.ActiveRecord);
    EXPECT_EQ(resumed.ActiveRecord->ID, 4);

    save.AddNpcMessage(5, game::NpcType::Character);
    ASSERT_TRUE(save.Save());
    EXPECT_FALSE(std::filesystem::exists(latest));

    WriteBytes(latest, "{\"ActiveChapter\": {\"Vid");
    game::MainPartQuestSave afterCut;
    ASSERT_TRUE(afterCut.Load());
    EXPECT_EQ(afterCut.ActiveRecord->ID, 5);
    EXPECT_TRUE(problems.empty()) << "the copy is ours to drop; the file itself is whole";
}

TEST_F(SaveFileTest, KeepCopyLeavesTheOldTextBesideTheNewFile) {
    game::MainPartQuestSave save;
    save.Karma = 1;
    ASSERT_TRUE(save.Save());
    const std::string before = ReadBytes(dir / "Saves" / "Quest");
    ASSERT_TRUE(save.Load());
    const std::filesystem::path kept = save.KeepCopy();
    ASSERT_FALSE(kept.empty());
    save.Karma = 2;
    ASSERT_TRUE(save.Save());
    EXPECT_EQ(ReadBytes(kept), before);
    EXPECT_NE(ReadBytes(dir / "Saves" / "Quest"), before);
    EXPECT_EQ(kept.parent_path(), dir / "Saves");
    EXPECT_TRUE(kept.filename().string().starts_with("Quest.damaged-"));
}

}  // namespace
