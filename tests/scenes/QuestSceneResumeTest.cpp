/*
 * Each test plays a chapter to some point, leaves it, relaunches and checks what the player finds.
 * Chat() shows the rebuilt conversation, while Lines() and bubbles hold just what has come in
 * since the relaunch, so together they tell restored lines from newly played ones. Now() likewise
 * counts from the relaunch.
 */
#include "scenes/QuestSceneFixture.h"

namespace scenetest {
namespace {

// Leaving through the exit confirmation and coming back in a new process rebuilds the chat.
class QuestSceneResume : public QuestSceneTest {};

TEST_F(QuestSceneResume, MidNodeShowsTheFirstBubbleAgainAndTheNextAfterTheDelay) {
    Launch("Resume");
    AdvanceUntilBubbles(1);
    ExitThroughConfirmation();

    Relaunch();
    EXPECT_EQ(Chat(), (std::vector<std::string>{"Character: One."}));
    AdvanceUntilBubbles(1);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(bubbles[0].line, "Character: Two.");
    // After the fade from black (1 s) and the initial delay (1.5 s).
    EXPECT_NEAR(bubbles[0].time, 0.04 + 2.5, 0.05);
}

TEST_F(QuestSceneResume, MidWaitGoesOnWithTheTimeAlreadyWaited) {
    Launch("Resume");
    AdvanceUntilMode(game::Mode::Choice);
    Click("ButtonsPanel/FirstChoiceButton");
    AdvanceUntilMode(game::Mode::Waiting);
    player.Advance(200);
    ExitThroughConfirmation();

    Relaunch();
    AdvanceUntilMode(game::Mode::Waiting, 3);
    player.Frames(2);
    EXPECT_EQ(Chat().back(), "* Away for ten minutes.");
    // Ten minutes are 600 s; the 200 s waited before leaving still count, so 400 s remain: 06:40.
    EXPECT_EQ(Countdown(), "06:40");
}

TEST_F(QuestSceneResume, APendingChoiceIsOfferedAgainRightAfterTheFade) {
    Launch("Resume");
    AdvanceUntilMode(game::Mode::Choice);
    const std::vector<std::string> before = Chat();
    ExitThroughConfirmation();

    Relaunch();
    EXPECT_EQ(Chat(), before);
    AdvanceUntilMode(game::Mode::Choice, 3);
    EXPECT_EQ(mode(), game::Mode::Choice);
    // The fade alone takes 1 s. With the initial delay of 1.5 s added, the choice would come at
    // about 2.5 s.
    EXPECT_LT(Now(), 1.2);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(player.TextOf(std::string(Q) + "/ButtonsPanel/FirstChoiceButton/Text"), "Yes");
}

TEST_F(QuestSceneResume, TheEndScreenComesBackWithItsLineOnce) {
    Launch("Resume");
    AdvanceUntilMode(game::Mode::Choice);
    Click("ButtonsPanel/SecondChoiceButton");
    AdvanceUntilMode(game::Mode::Waiting);
    SkipWait();
    AdvanceUntilMode(game::Mode::GameOver);
    const std::vector<std::string> before = Chat();
    ExitThroughConfirmation();

    Relaunch();
    AdvanceUntilMode(game::Mode::GameOver, 3);
    EXPECT_EQ(mode(), game::Mode::GameOver);
    EXPECT_EQ(Chat(), before);
    // The rebuilt chat equals this list, so one occurrence here means the restored one has no
    // second copy either.
    EXPECT_EQ(std::count(before.begin(), before.end(), "* Resumed to the end."), 1);
}

TEST_F(QuestSceneResume, AFinishedChapterWithoutRecordsIsMarkedByALine) {
    Launch("Hop");
    AdvanceUntilBubbles(1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Character: Landed."}));
    ExitThroughConfirmation();

    Relaunch();
    EXPECT_EQ(Chat(), (std::vector<std::string>{"* This chapter was played earlier.",
                                                "Character: Landed."}));
}

}  // namespace
}  // namespace scenetest
