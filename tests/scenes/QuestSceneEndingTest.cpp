#include "CaseName.h"
#include "save/GameStatusSave.h"
#include "scenes/QuestSceneFixture.h"

namespace scenetest {
namespace {

struct KarmaCase {
    const char* name;
    const char* chapter;
    bool bonus;
    int karma;
    const char* line;  // the branch's bubble
};

class KarmaChecks : public QuestSceneTest, public ::testing::WithParamInterface<KarmaCase> {};

TEST_P(KarmaChecks, TakeTheirBranchByTheThreshold) {
    // Karma is set after the launch is requested but before the first frame, so the scene loads
    // with it.
    Launch(GetParam().chapter, GetParam().bonus, GetParam().karma);
    AdvanceUntilMode(game::Mode::GameOver);
    const std::vector<std::string> lines = Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), GetParam().line), lines.end())
        << "karma " << GetParam().karma;
    // The bonus check shows no choice and records nothing for its node.
    for (const std::string& line : lines) {
        // With position 0, rfind matches only at the start of the line, so a result of 0 would
        // mean a player's reply.
        EXPECT_NE(line.rfind("> ", 0), 0u) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Thresholds, KarmaChecks,
    ::testing::Values(
        KarmaCase{"EndingAtTheThreshold", "KarmaEnd", false, -10, "Character: Bad karma."},
        KarmaCase{"EndingAboveIt", "KarmaEnd", false, -9, "Character: Good karma."},
        KarmaCase{"BonusAtTheThreshold", "BonusKarma", true, -7, "Character: Low branch."},
        KarmaCase{"BonusAboveIt", "BonusKarma", true, -6, "Character: High branch."}),
    testing_names::ByName());

TEST_F(QuestSceneTest, ASuccessWrittenInLowerCaseEndsTheGameWithOneButton) {
    Launch("Choices");
    AdvanceUntilMode(game::Mode::Choice);
    Click("ButtonsPanel/FirstChoiceButton");
    AdvanceUntilMode(game::Mode::Choice);
    Click("ButtonsPanel/FirstChoiceButton");
    AdvanceUntilMode(game::Mode::GameOver);
    EXPECT_EQ(Lines().back(), "* You made it.");
    EXPECT_EQ(player.TextOf(std::string(Q) + "/ButtonsPanel/FirstChoiceButton/Text"),
              "To the main menu");
    EXPECT_FALSE(player.Find(std::string(Q) + "/ButtonsPanel/SecondChoiceButton")->activeSelf());
    EXPECT_TRUE(game::GameApplication::WasGameCompletedOnce());
    const game::ChapterFiguresState* figures = game::GameApplication::GetChapterState("Choices");
    ASSERT_NE(figures, nullptr);
    EXPECT_EQ(figures->FoundEndings, (std::vector<std::int32_t>{8}));

    // The one button leaves for the menu.
    Click("ButtonsPanel/FirstChoiceButton");
    player.Advance(1.5);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu");
}

TEST_F(QuestSceneTest, AFailureRewindsToTheLastKeyPoint) {
    Launch("Choices");
    AdvanceUntilMode(game::Mode::Choice);
    Click("ButtonsPanel/SecondChoiceButton");
    AdvanceUntilMode(game::Mode::GameOver);
    EXPECT_EQ(Lines().back(), "* You failed.");
    EXPECT_EQ(player.TextOf(std::string(Q) + "/ButtonsPanel/SecondChoiceButton/Text"),
              "Back to the turning point");

    Click("ButtonsPanel/SecondChoiceButton");
    // Through black, the scene loads again and resumes before the key-point choice.
    player.Advance(1.2);
    // The reload made a new quest object, and the old subscription was to the previous message
    // list.
    Attach();
    // Counting restarts here, so the wait for two bubbles below means the reply and its answer.
    bubbles.clear();
    AdvanceUntilMode(game::Mode::Choice, 10);
    EXPECT_EQ(mode(), game::Mode::Choice);
    // The single restored bubble is in the chat but not in Lines(), which holds only bubbles that
    // arrived live.
    EXPECT_EQ(Chat().size(), 1u);
    Click("ButtonsPanel/FirstChoiceButton");
    AdvanceUntilBubbles(2);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"> Go left", "Character: Left it is."}));
}

TEST_F(QuestSceneTest, WithoutAKeyPointAFailureStartsTheChapterAgain) {
    Launch("NoKeyPoint");
    AdvanceUntilMode(game::Mode::Choice);
    Click("ButtonsPanel/FirstChoiceButton");
    AdvanceUntilMode(game::Mode::GameOver);
    Click("ButtonsPanel/SecondChoiceButton");
    player.Advance(1.2);
    Attach();
    bubbles.clear();
    AdvanceUntilMode(game::Mode::Choice, 10);
    // Unlike after a rewind, the opening line is among the live bubbles: it was played again, not
    // restored.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Character: From the top."}));
}

}  // namespace
}  // namespace scenetest
