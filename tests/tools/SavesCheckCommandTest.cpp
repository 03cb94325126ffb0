#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/ToolRun.h"

namespace {

using namespace tooltest;

const fs::path FIXTURES = SOURCE / "tests" / "fixtures" / "explore";

bool Has(const ToolRun& run, const std::string& part) {
    return run.out.find(part) != std::string::npos;
}

// A save made by `play` on `assets`: three replies, then it leaves through the exit.
void MakeSave(const fs::path& assets, const fs::path& data) {
    const ToolRun play =
        RunTool("play --lang EN --part main --assets " + Quote(assets) + " --data-dir " +
                    Quote(data) + " --choices 2,2,2 --exit-after-bubbles 9",
                false);
    ASSERT_EQ(play.exitCode, 0) << play.out;
    ASSERT_TRUE(fs::exists(data / "Saves" / "Quest"));
}

TEST(SavesCheck, PassesASaveMadeByPlayOnTheSameContent) {
    TempDir data;
    MakeSave(FIXTURES / "story", data.path);
    const ToolRun run =
        RunTool("saves-check " + Quote(data.path) + " --assets " + Quote(FIXTURES / "story"));
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(Has(run, "Quest: resumes on the current content (Chapter1, 8 records, karma 2)"))
        << run.out;
    EXPECT_TRUE(Has(run, "Bonus: no save"));
}

TEST(SavesCheck, FlagsEachRecordThatAnEditOfTheChapterBroke) {
    TempDir older, data;
    fs::copy(FIXTURES / "story", older.path);
    fs::copy_file(FIXTURES / "old-chapter1" / "Chapter1.json", older.path / "Chapter1.json",
                  fs::copy_options::overwrite_existing);
    MakeSave(older.path, data.path);
    const ToolRun run =
        RunTool("saves-check " + Quote(data.path) + " --assets " + Quote(FIXTURES / "story"));
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_TRUE(Has(run, "Quest: Chapter1: record 4: node 950 is no longer in the chapter"))
        << run.out;
    EXPECT_TRUE(Has(run,
                    "Quest: Chapter1: record 5: the journal has a system line, wait or "
                    "ending at node 34, which is now a character's message"))
        << run.out;
}

TEST(SavesCheck, FlagsKarmaTheContentCannotGiveAndAnUnreadableSave) {
    TempDir data;
    MakeSave(FIXTURES / "story", data.path);
    const fs::path quest = data.path / "Saves" / "Quest";
    nlohmann::ordered_json save = nlohmann::ordered_json::parse(std::ifstream(quest));
    save["Karma"] = 99;
    std::ofstream(quest) << save.dump(2);
    const ToolRun karma =
        RunTool("saves-check " + Quote(data.path) + " --assets " + Quote(FIXTURES / "story"));
    EXPECT_EQ(karma.exitCode, 1);
    EXPECT_TRUE(Has(karma,
                    "Quest: Chapter1: karma 99 is outside what the content can give "
                    "there (2..2)"))
        << karma.out;

    std::ofstream(data.path / "Saves" / "Bonus") << "{ not json";
    const ToolRun damaged =
        RunTool("saves-check " + Quote(data.path) + " --assets " + Quote(FIXTURES / "story"));
    EXPECT_TRUE(Has(damaged, "Bonus: the save cannot be read")) << damaged.out;
    // The checker reads; it never moves a damaged save aside as the game does.
    EXPECT_TRUE(fs::exists(data.path / "Saves" / "Bonus"));
}

}  // namespace
