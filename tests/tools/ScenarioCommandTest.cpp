// The scenario runner as an author uses it: steps printed as they run, the first failing step
// named by its line and why, and screenshots of the real screens.

#include <gtest/gtest.h>

#include <fstream>

#include "ToolRun.h"

namespace {

using namespace tooltest;

class ScenarioCommandTest : public ::testing::Test {
protected:
    ToolRun Run(const std::string& steps) {
        const fs::path file = dir.path / "walk.txt";
        std::ofstream(file) << steps;
        return RunTool("scenario " + Quote(file) + " --assets " + Quote(SOURCE / "assets") +
                       " --data-dir " + Quote(dir.path / "data") + " --lang EN");
    }
    TempDir dir;
};

TEST_F(ScenarioCommandTest, AScreenshotStepSavesWhatThePlayerSees) {
    const fs::path shot = dir.path / "consent.png";
    const ToolRun run =
        Run("scene MainMenu\nuntil-active ConsentWindow/Window 2\nadvance 1\n"
            "screenshot " +
            shot.string() + "\n");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    ASSERT_TRUE(fs::exists(shot));
    // A drawn window over the menu, not an empty frame.
    EXPECT_GT(fs::file_size(shot), 20000u);
}

TEST_F(ScenarioCommandTest, TheFirstFailingStepIsNamedByItsLineAndWhy) {
    struct Case {
        const char* steps;
        const char* why;
    } const cases[] = {
        {"scene MainMenu\n# a comment\nclick NoSuchButton\n", "walk.txt:3:"},
        {"scene MainMenu\nuntil-active ConsentWindow/Window 2\n"
         "expect-text ConsentWindow/Window/Buttons/Agree/Text Disagree\n",
         "text differs"},
        // Times past a day would run for ever; refused before any frame.
        {"scene MainMenu\nadvance 1e308\n", "walk.txt:2: advance takes at most 86400 seconds"},
        {"scene MainMenu\nuntil-active NoSuchThing 1e308\n",
         "walk.txt:2: until-active takes at most 86400 seconds"},
        {"scene MainMenu\nadvance nan\n", "walk.txt:2: advance takes a number of seconds"},
    };
    for (const Case& c : cases) {
        const ToolRun run = Run(c.steps);
        EXPECT_EQ(run.exitCode, 1) << c.steps;
        EXPECT_NE(run.out.find(c.why), std::string::npos) << run.out;
    }
}

}  // namespace
