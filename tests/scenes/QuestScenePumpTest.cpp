#include "CaseName.h"
#include "app/Settings.h"
#include "scenes/QuestSceneFixture.h"

namespace scenetest {
namespace {

// One fixed step of slack: the pump runs in 0.02 s steps.
constexpr double kStep = 0.021;

std::vector<double> Gaps(const std::vector<Bubble>& bubbles) {
    std::vector<double> gaps;
    for (std::size_t i = 1; i < bubbles.size(); ++i) {
        gaps.push_back(bubbles[i].time - bubbles[i - 1].time);
    }
    return gaps;
}

struct DelayCase {
    const char* name;
    float speed;
    // Delays after: 10 characters, 60 characters, the system line that follows, 200
    // characters, then 6 characters.
    std::vector<double> gaps;
};

class TypingDelays : public QuestSceneTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(TypingDelays, FollowEachBubbleByItsLengthAndTheSpeed) {
    engine::Preferences::SetFloat(game::Settings::MESSAGES_SPEED, GetParam().speed);
    Launch("Delays");
    AdvanceUntilBubbles(7, 60);
    ASSERT_EQ(Lines().size(), 7u);
    // Two frames to load and start, the fade from black (1 s), then the scene's initial delay
    // of 1.5 s whatever the speed.
    EXPECT_NEAR(bubbles[0].time, 0.04 + 2.5, 2 * kStep);
    const std::vector<double> gaps = Gaps(bubbles);
    for (std::size_t i = 0; i < GetParam().gaps.size(); ++i) {
        EXPECT_NEAR(gaps[i], GetParam().gaps[i], kStep) << "after bubble " << i + 1;
    }
    // The ending's line comes in the same step as the system line before it.
    EXPECT_NEAR(gaps.back(), 0.0, kStep);
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, TypingDelays,
    ::testing::Values(
        // A system line keeps the delay left by the bubble before it (3 s after 60 characters).
        DelayCase{"Normal", 1.0f, {1.5, 3.0, 3.0, 7.0, 1.5}},
        DelayCase{"Slow", 0.1f, {7.0, 7.0, 7.0, 7.0, 7.0}},
        DelayCase{"Fast", 100.0f, {0.3, 0.3, 0.3, 0.3, 0.3}}),
    testing_names::ByName());

TEST_F(QuestSceneTest, KarmaCountsOnTheFirstBubbleOnlyAndSpeaksAsTheMainCharacter) {
    Launch("Karma");
    AdvanceUntilMode(game::Mode::GameOver);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Character: Opening.", "Character: Karma first.",
                                                 "Biker: Karma second.", "Character: Plus two.",
                                                 "Dictophone: Done.", "* The end."}));
    EXPECT_EQ(quest()->GetGameSave()->Karma, -3 + 2);
}

TEST_F(QuestSceneTest, KarmaOfAChaptersOpeningLineCounts) {
    Launch("KarmaFirst");
    AdvanceUntilMode(game::Mode::GameOver);
    EXPECT_EQ(Lines().front(), "Character: Opening karma.");
    EXPECT_EQ(quest()->GetGameSave()->Karma, -4);
}

TEST_F(QuestSceneTest, TimeAwayDuringAWaitLetsSeveralBubblesOutInOneStep) {
    Launch("Waits");
    AdvanceUntilMode(game::Mode::Waiting);
    // An hour in the background (the most that counts) against a wait of 65 s: the time left
    // over brings the next bubble and the next wait's line in the same step.
    PauseFor(std::chrono::hours(1));
    AdvanceUntilBubbles(4, 5);
    ASSERT_EQ(Lines().size(), 4u);
    EXPECT_EQ(bubbles[2].line, "Character: Back.");
    EXPECT_EQ(bubbles[3].line, "* Gone for two hours.");
    EXPECT_DOUBLE_EQ(bubbles[2].time, bubbles[3].time);
}

TEST_F(QuestSceneTest, ThePumpStandsStillWhileTheExitConfirmationIsOpen) {
    Launch("Delays");
    AdvanceUntilBubbles(1);
    Click("TopPanel/ExitButton");
    player.Advance(0.5);
    ASSERT_TRUE(dialogue()->IsShown.value);
    const float held = quest()->GetTimePassed();
    player.Advance(30);
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_FLOAT_EQ(quest()->GetTimePassed(), held);

    Answer(false);
    const double closed = Now();
    AdvanceUntilBubbles(2);
    // Only what was left of the 1.5 s delay when the window opened.
    EXPECT_NEAR(bubbles[1].time - closed, 1.5 - held, 3 * kStep);
    EXPECT_EQ(mode(), game::Mode::Messages);
}

TEST_F(QuestSceneTest, TheFirstBubbleAfterAReplyComesOneAndAHalfSecondsLater) {
    Launch("Choices");
    AdvanceUntilMode(game::Mode::Choice);
    // The 200-character bubble left a delay of 7 s; the choice resets it.
    player.Advance(3);
    EXPECT_EQ(player.TextOf(std::string(Q) + "/ButtonsPanel/FirstChoiceButton/Text"), "Go left");
    EXPECT_EQ(player.TextOf(std::string(Q) + "/ButtonsPanel/SecondChoiceButton/Text"), "Go right");
    Click("ButtonsPanel/FirstChoiceButton");
    AdvanceUntilBubbles(3);
    ASSERT_EQ(Lines().size(), 3u);
    EXPECT_EQ(bubbles[1].line, "> Go left");
    EXPECT_EQ(bubbles[2].line, "Character: Left it is.");
    EXPECT_NEAR(bubbles[2].time - bubbles[1].time, 1.5, 2 * kStep);
}

TEST_F(QuestSceneTest, AReplyThatIsNotEchoedLeavesNoBubble) {
    Launch("Choices");
    AdvanceUntilMode(game::Mode::Choice);
    Click("ButtonsPanel/FirstChoiceButton");
    AdvanceUntilMode(game::Mode::Choice);
    Click("ButtonsPanel/SecondChoiceButton");
    AdvanceUntilMode(game::Mode::GameOver);
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{bubbles[0].line, "> Go left", "Character: Left it is.",
                                        "Character: Heard you.", "* You made it."}));
}

}  // namespace
}  // namespace scenetest
