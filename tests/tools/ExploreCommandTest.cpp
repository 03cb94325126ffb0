#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/ToolRun.h"

namespace {

using namespace tooltest;
using Json = nlohmann::json;

const fs::path FIXTURES = SOURCE / "tests" / "fixtures" / "explore";

bool Contains(const ToolRun& run, const std::string& text) {
    return run.out.find(text) != std::string::npos;
}

const Json* FindEnding(const Json& report, const std::string& chapter, int node) {
    for (const Json& part : report["parts"]) {
        for (const Json& ending : part["endings"]) {
            if (ending["chapter"] == chapter && ending["node"] == node)
                return &ending;
        }
    }
    return nullptr;
}

std::string ChoiceList(const Json& choices) {
    std::string text;
    for (const Json& c : choices) text += (text.empty() ? "" : ",") + std::to_string(c.get<int>());
    return text;
}

// ---- The real story -------------------------------------------------------------------------

TEST(ExploreRealStory, EveryEndingAndMilestoneOfBothPartsIsReachable) {
    const ToolRun run = RunTool("explore --part all --assets " + Quote(SOURCE / "assets"));
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(Contains(run, "explore: main part passed")) << run.out;
    EXPECT_TRUE(Contains(run, "explore: bonus part passed")) << run.out;
}

// Explore's own walk of a path must be the chat the real scene plays for the same replies: the
// same bubbles, speakers, waits, minigames, chapters and ending, line for line. Two paths that
// cross every chapter of a part and the karma checks that pick its final.
struct PlayedPath {
    const char* part;
    const char* chapter;
    int node;
};

class ExploreMatchesPlay : public ::testing::TestWithParam<PlayedPath> {};

TEST_P(ExploreMatchesPlay, TheTraceOfAnEndingsExamplePathIsWhatPlayPrints) {
    const PlayedPath path = GetParam();
    const std::string assets = Quote(SOURCE / "assets");
    const ToolRun report = RunTool(
        std::string("explore --json --lang EN --part ") + path.part + " --assets " + assets, false);
    const Json json = Json::parse(report.out);
    const Json* ending = FindEnding(json, path.chapter, path.node);
    ASSERT_NE(ending, nullptr);
    ASSERT_FALSE((*ending)["choices"].is_null());
    const std::string choices = ChoiceList((*ending)["choices"]);

    const ToolRun trace = RunTool(std::string("explore --lang EN --part ") + path.part +
                                      " --assets " + assets + " --trace " + choices,
                                  false);
    ASSERT_EQ(trace.exitCode, 0);
    const ToolRun play = RunTool(std::string("play --lang EN --part ") + path.part + " --assets " +
                                     assets + " --choices " + choices,
                                 false);
    ASSERT_EQ(play.exitCode, 0);
    std::vector<std::string> played = play.Lines();
    // The rate prompt is the scene's own business, not the story's.
    std::erase(played, "[rate]");
    const std::vector<std::string> predicted = trace.Lines();
    EXPECT_EQ(predicted, played);
    ASSERT_FALSE(predicted.empty());
    EXPECT_EQ(predicted.back(), "[ending SUCCESS " + std::to_string(path.node) + "]");

    // The waits on this path lie within what explore reports for the ending.
    long long waited = 0;
    for (const std::string& line : predicted) {
        if (line.starts_with("[wait "))
            waited += std::stoll(line.substr(6));
    }
    const Json& stats = (*ending)["stats"];
    EXPECT_GE(waited, stats["minWaitSeconds"].get<long long>());
    EXPECT_LE(waited, stats["maxWaitSeconds"].get<long long>());
}

INSTANTIATE_TEST_SUITE_P(RealStory, ExploreMatchesPlay,
                         ::testing::Values(PlayedPath{"main", "BadKarmaChapter", 1},
                                           PlayedPath{"bonus", "DLC_EndBlondyOk", 44}));

// ---- A small whole story with one fault laid over it ----------------------------------------

TEST(ExploreStory, TheCompleteFixtureStoryPasses) {
    const ToolRun run = RunTool("explore --assets " + Quote(FIXTURES / "story"));
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(Contains(run,
                         "karma check at node 982 (ending): -18 -> BadKarmaChapter; "
                         "2 -> GoodKarmaChapter"))
        << run.out;
}

struct Fault {
    const char* folder;
    const char* line;  // a line the report must hold
};

class ExploreFault : public ::testing::TestWithParam<Fault> {};

TEST_P(ExploreFault, ExitsOneNamingTheFault) {
    const Fault fault = GetParam();
    TempDir assets;
    fs::copy(FIXTURES / "story", assets.path);
    for (const auto& entry : fs::directory_iterator(FIXTURES / fault.folder))
        fs::copy_file(entry.path(), assets.path / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
    const ToolRun run = RunTool("explore --part main --assets " + Quote(assets.path));
    EXPECT_EQ(run.exitCode, 1) << run.out;
    const std::vector<std::string> lines = run.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), fault.line), lines.end()) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Story, ExploreFault,
    ::testing::Values(
        Fault{"broken-chapter",
              "error: Chapter3.Part1: node 46: dead end: node 46 leads to node 777, which does "
              "not exist"},
        Fault{"unreachable-ending",
              "error: Chapter2.Part2: node 25: no path reaches the catalogued FAIL ending"},
        Fault{"unreachable-ending", "  unreachable nodes: 25"},
        // The node the cursor reaches when a wait ends is not reported to the achievements.
        Fault{"milestone-after-wait",
              "error: Chapter3.Part1: AchievementFirstStep completes at node 8, which no path "
              "reports"}));

// ---- Single chapters, one finding each ------------------------------------------------------

struct Finding {
    const char* arguments;
    int exitCode;
    std::vector<std::string> lines;
};

class ExploreChapter : public ::testing::TestWithParam<Finding> {};

TEST_P(ExploreChapter, ReportsTheFinding) {
    const Finding finding = GetParam();
    const ToolRun run = RunTool(std::string("explore --assets ") + Quote(FIXTURES / "chapters") +
                                " " + finding.arguments);
    EXPECT_EQ(run.exitCode, finding.exitCode) << run.out;
    const std::vector<std::string> lines = run.Lines();
    for (const std::string& line : finding.lines)
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n"
                                                                            << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Chapters, ExploreChapter,
    ::testing::Values(
        Finding{"--from Explore.DeadEnd",
                1,
                {"error: Explore.DeadEnd: node 3: dead end: node 3 leads to node 99, which does "
                 "not exist",
                 "error: Explore.DeadEnd: node 4: dead end: node 4 leads nowhere (Next is -1)"}},
        Finding{"--from Explore.Loop",
                1,
                {"error: Explore.Loop: node 1: the story loops through node 1 without a choice"}},
        Finding{"--from Explore.Karma",
                0,
                {"  karma check at node 5 (ending): -12..-11 -> BadKarmaChapter",
                 "warning: Explore.Karma: node 5: only one side of the karma check is reachable: "
                 "karma -12 to -11 always leads to BadKarmaChapter"}},
        // The same node in the main part is an ordinary choice: both sides are played.
        Finding{"--from Explore.BonusKarma --part bonus",
                0,
                {"  karma check at node 2: -8 -> text 1 (node 3)"}},
        Finding{"--from Explore.BonusKarma --part main", 0, {"  SUCCESS endings: 3 4"}},
        Finding{"--from Explore.Waits",
                0,
                {"Explore.Waits: 8 nodes, 0 unreachable; entered with karma 0; 2 routes, waits "
                 "1m 00s to 15m 00s",
                 "  minigames: M.CODE 7;",
                 "total: 2 paths, waits 1m 00s to 15m 00s, minigames 0 to 1"}},
        Finding{"--from Explore.Rewind",
                0,
                {"warning: Explore.Rewind: node 3: a failure here restarts the chapter (no key "
                 "point before it), keeping the karma of the failed attempt"}},
        // A chapter id is a file name: a path is refused before anything is opened.
        Finding{"--from ../story/Chapter1",
                1,
                {"error: ../story/Chapter1: \"../story/Chapter1\" is not a chapter id (letters, "
                 "digits, \".\", \"_\" and \"-\" only)"}}));

TEST(ExploreRewind, AFailureRewindsToItsKeyPointOrRestartsTheChapterKeepingKarma) {
    const ToolRun run =
        RunTool("explore --json --from Explore.Rewind --assets " + Quote(FIXTURES / "chapters"));
    const Json json = Json::parse(run.out);
    const Json* early = FindEnding(json, "Explore.Rewind", 3);
    const Json* late = FindEnding(json, "Explore.Rewind", 6);
    ASSERT_TRUE(early && late);
    EXPECT_EQ((*early)["rewindsTo"], Json::array({"chapter start"}));
    EXPECT_EQ((*late)["rewindsTo"], Json::array({5}));
    // The restart keeps the -2 of the failed attempt, and the start's KARMA line adds -2 again.
    EXPECT_EQ((*early)["karma"], Json::array({-4, -2}));
}

}  // namespace
