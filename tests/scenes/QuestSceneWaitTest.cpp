
#include "CaseName.h"
#include "ScopedTimeZone.h"
#include "engine/core/Runtime.h"
#include "scenes/QuestSceneFixture.h"
#include "ui/RateMyAppUI.h"

namespace scenetest {
namespace {

// The "Waits" chapter: a bubble, a wait of 65 s, a bubble, then waits of 7200 s and 1800 s in
// a row.
class QuestSceneWaits : public QuestSceneTest {
protected:
    // A failed ASSERT_EQ leaves just this helper, not the test that called it. waitStart is taken
    // as soon as waiting is seen, so later steps can be measured from the wait's beginning.
    void StartFirstWait() {
        Launch("Waits");
        AdvanceUntilMode(game::Mode::Waiting);
        ASSERT_EQ(mode(), game::Mode::Waiting);
        waitStart = Now();
    }
    double waitStart = 0.0;
};

TEST_F(QuestSceneWaits, TheCountdownShowsMinutesAndSecondsLeftAndEndsOnTime) {
    const platformtest::ScopedTimeZone zone("UTC-5:30");
    StartFirstWait();
    EXPECT_EQ(Lines().back(), "* Magpie is offline");
    EXPECT_EQ(Countdown(), "01:05");
    EXPECT_FALSE(player.Find(std::string(Q) + "/TopPanel/StatusOnline")->activeSelf());
    EXPECT_TRUE(player.Find(std::string(Q) + "/TopPanel/StatusOffline")->activeSelf());
    // The fixture's clock stands at midnight UTC.
    EXPECT_EQ(player.TextOf(std::string(Q) + "/TopPanel/StatusOffline/Label"), "offline · 05:30")
        << "the mark says when the contact went offline, in local time";

    player.Advance(64.5 - (Now() - waitStart));
    EXPECT_EQ(Countdown(), "00:01");
    EXPECT_EQ(mode(), game::Mode::Waiting);
    player.Advance(0.6);
    EXPECT_EQ(mode(), game::Mode::Messages);
    EXPECT_TRUE(player.Find(std::string(Q) + "/TopPanel/StatusOnline")->activeSelf());
}

// A window's loop sleeps for as long as the runtime says nothing is due and then catches up in
// fixed steps: it sees every bubble and every second of the countdown at the very step a loop
// that runs each frame sees it, in a small share of the frames.
TEST_F(QuestSceneWaits, ALoopThatSleepsUntilDueSeesTheChatAtTheSameSteps) {
    engine::Preferences::SetInt(game::RateMyAppUI::RMA_SHOW, 0);
    struct Run {
        std::vector<std::pair<double, std::string>> seen;
        int frames = 0;
    };
    auto play = [&](bool sleeping) {
        FreshProcess();
        Launch("Waits");
        Run run;
        std::size_t bubblesSeen = 0;
        std::string countdown;
        while (Now() < 75.0) {
            double frame = 1.0 / 60.0;
            if (sleeping) {
                frame = std::clamp(engine::Runtime::Instance().SecondsUntilDue(), frame, 1.0);
            }
            engine::Runtime::Instance().Tick(frame, 5 + static_cast<int>(std::ceil(frame / 0.02)));
            ++run.frames;
            for (; bubblesSeen < bubbles.size(); ++bubblesSeen) {
                run.seen.emplace_back(bubbles[bubblesSeen].time, bubbles[bubblesSeen].line);
            }
            if (mode() == game::Mode::Waiting && Countdown() != countdown) {
                countdown = Countdown();
                run.seen.emplace_back(engine::Time::fixedTime() - launchTime, countdown);
            }
        }
        return run;
    };
    const Run everyFrame = play(false);
    const Run sleeping = play(true);
    ASSERT_GT(everyFrame.seen.size(), 60u) << "the bubbles and the wait's 65 seconds";
    EXPECT_EQ(sleeping.seen, everyFrame.seen);
    EXPECT_LT(sleeping.frames * 5, everyFrame.frames) << sleeping.frames;
}

TEST_F(QuestSceneWaits, ALongWaitShowsItsMinutesPastNinetyNine) {
    StartFirstWait();
    SkipWait();
    AdvanceUntil([&] { return Lines().back() == "* Gone for two hours."; });
    player.Frames(2);
    // 7200 s are 120 minutes; they are not folded into hours.
    EXPECT_EQ(Countdown(), "120:00");
}

TEST_F(QuestSceneWaits, SkippingAnsweredNoLeavesTheWaitRunningAndTheWindowHoldsIt) {
    StartFirstWait();
    player.Advance(10);
    Click("WaitingPanel/SkipButton");
    player.Advance(0.5);
    const float held = quest()->GetTimePassed();
    player.Advance(100);  // far past the wait's end, but the window is open
    EXPECT_FLOAT_EQ(quest()->GetTimePassed(), held);
    Answer(false);
    player.Frames(2);
    EXPECT_EQ(mode(), game::Mode::Waiting);
    // The window opened about 10 s into the wait, so just under 55 s are left and round up to
    // 00:55. Had the 100 s counted, the wait would be over.
    EXPECT_EQ(Countdown(), "00:55");
}

TEST_F(QuestSceneWaits, ASecondWaitRightAfterASkippedOneCountsAtOnceWithoutItsLine) {
    StartFirstWait();
    SkipWait();
    AdvanceUntil([&] { return Lines().back() == "* Gone for two hours."; });
    player.Frames(2);
    const std::size_t before = Lines().size();
    SkipWait();
    player.Advance(2);
    // Still waiting, now on the 1800 s wait: no line of its own, counting from the skip.
    EXPECT_EQ(mode(), game::Mode::Waiting);
    EXPECT_EQ(Lines().size(), before);
    // 1800 s less the 2 s since the skip are 1798 s, or 29:58.
    EXPECT_EQ(Countdown(), "29:58");
}

// One absence and what the wait looks like after it; name becomes the suffix of the generated
// test's name.
struct PauseCase {
    const char* name;
    std::chrono::seconds away;
    const char* countdown;  // on the LongWait's 1800 s wait, 5 s in; empty: the wait is over
};

class PausedWaits : public QuestSceneTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PausedWaits, TimeInTheBackgroundCountsUpToAnHour) {
    Launch("LongWait");
    AdvanceUntilMode(game::Mode::Waiting);
    player.Advance(5);
    PauseFor(GetParam().away);
    player.Frames(2);
    if (*GetParam().countdown) {
        EXPECT_EQ(mode(), game::Mode::Waiting);
        EXPECT_EQ(Countdown(), GetParam().countdown);
    } else {
        // The hour left over brings the rest of the chapter at once.
        EXPECT_EQ(mode(), game::Mode::GameOver);
        EXPECT_EQ(Lines(),
                  (std::vector<std::string>{"Character: Bye.", "* Offline for a while.",
                                            "Character: Back after half an hour.", "* The end."}));
    }
    EXPECT_FALSE(engine::Preferences::HasKey("unfocusTime"));
}

INSTANTIATE_TEST_SUITE_P(
    Absences, PausedWaits,
    ::testing::Values(PauseCase{"TenMinutes", std::chrono::minutes(10), "19:55"},
                      // 3 h away against 30 min: one hour counts, so the wait is over.
                      PauseCase{"ThreeHours", std::chrono::hours(3), ""}),
    testing_names::ByName());

// Closing the game is its last pause: the next start goes on with the wait, less the time away.
struct QuitCase {
    const char* name;
    std::chrono::seconds away;
    const char* countdown;
};

class WaitsLeftByQuitting : public QuestSceneTest,
                            public ::testing::WithParamInterface<QuitCase> {};

TEST_P(WaitsLeftByQuitting, CountTheTimeAwayOnTheNextStart) {
    const platformtest::ScopedTimeZone zone("UTC");
    Launch("LongWait");
    AdvanceUntilMode(game::Mode::Waiting);
    // The mark of the wait as played, before the clock moves on.
    const std::string mark = player.TextOf(std::string(Q) + "/TopPanel/StatusOffline/Label");
    player.Advance(11);
    clock += std::chrono::seconds(11);
    engine::Device::SetNowForTests(clock);
    engine::Runtime::Instance().SetPaused(true);

    clock += GetParam().away;
    engine::Device::SetNowForTests(clock);
    Relaunch();
    EXPECT_EQ(Countdown(), GetParam().countdown) << "shown so from the first frame";
    AdvanceUntilMode(game::Mode::Waiting, 3);
    player.Frames(2);
    EXPECT_EQ(Countdown(), GetParam().countdown);
    EXPECT_EQ(player.TextOf(std::string(Q) + "/TopPanel/StatusOffline/Label"), mark)
        << "the contact went offline when the wait began, not at this start";
    EXPECT_FALSE(engine::Preferences::HasKey("unfocusTime"));
}

INSTANTIATE_TEST_SUITE_P(
    Absences, WaitsLeftByQuitting,
    ::testing::Values(QuitCase{"HalfAMinute", std::chrono::seconds(30), "29:19"},
                      QuitCase{"TwentyMinutes", std::chrono::minutes(20), "09:49"}),
    testing_names::ByName());

TEST_F(QuestSceneTest, ALeftoverAwayMarkOutsideAWaitIsDropped) {
    engine::Preferences::SetString("unfocusTime", "2026/01/01 00:00:00");
    Launch("Delays");
    EXPECT_FALSE(engine::Preferences::HasKey("unfocusTime"));
}

TEST_F(QuestSceneTest, ThreeHoursAwayCountOneHourOnly) {
    Launch("Waits");
    AdvanceUntilMode(game::Mode::Waiting);
    SkipWait();
    AdvanceUntil([&] { return Lines().back() == "* Gone for two hours."; });
    player.Frames(2);
    PauseFor(std::chrono::hours(3));
    player.Frames(2);
    // Of the three hours 3600 s count, and 7200 s less 3600 s leave 60 minutes.
    EXPECT_EQ(Countdown(), "60:00");
}

TEST_F(QuestSceneTest, PausingWhileMessagesComeInChangesNothing) {
    Launch("Delays");
    AdvanceUntilBubbles(1);
    const float before = quest()->GetTimePassed();
    PauseFor(std::chrono::hours(2));
    // Read straight after the pause with no frame in between, so any change could come from the
    // absence alone.
    EXPECT_FLOAT_EQ(quest()->GetTimePassed(), before);
    EXPECT_FALSE(engine::Preferences::HasKey("unfocusTime"));
}

// A build with a store asks for a rating once the wait is over, never over the countdown, and
// the chat goes on only after the answer.
TEST_F(QuestSceneTest, TheRatePromptComesWhenTheWaitIsOverAndHoldsTheChat) {
    game::RateMyAppUI::MarketPageAddress = "https://store.test/chatquest";
    engine::Preferences::SetInt("rma-show", 1);
    Launch("Waits");
    AdvanceUntilMode(game::Mode::Waiting);
    auto* rate = player.Find(std::string(Q) + "/RateMyAppUI")->GetComponent<game::RateMyAppUI>();
    player.Advance(60);
    EXPECT_FALSE(rate->IsShown.value) << "over the running countdown";
    player.Advance(6);
    ASSERT_TRUE(rate->IsShown.value);
    const std::size_t held = Lines().size();
    player.Advance(30);
    EXPECT_EQ(Lines().size(), held);
    Click("RateMyAppUI/Window/Buttons/Later");
    player.Advance(5);
    EXPECT_GT(Lines().size(), held);
    EXPECT_EQ(engine::Preferences::GetInt("rma-chapter-waits"), 1);
    EXPECT_EQ(engine::Preferences::GetInt("rma-show"), 1);
}

}  // namespace
}  // namespace scenetest
