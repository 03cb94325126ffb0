#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CaseName.h"
#include "app/INotificationCenter.h"
#include "app/Settings.h"
#include "quest/ChatNotifications.h"
#include "scenes/QuestSceneFixture.h"

namespace scenetest {
namespace {

using Posted = std::vector<std::pair<std::string, std::int32_t>>;

// Keeps what the chat asks of the device's notifications.
class RecordingCenter final : public game::INotificationCenter {
public:
    void Add(const std::string& message, std::int32_t waitTime) override {
        posted.emplace_back(message, waitTime);
    }
    void StackNotifications(bool value) override { stacked = value; }
    bool IsNotificationsStacked() override { return stacked; }
    void Enable(bool value) override { enabled = value; }
    bool IsEnabled() override { return enabled; }
    void CancelAll() override { ++cancelled; }
    void SetLanguage(const std::string& lang) override { language = lang; }

    Posted posted;
    int cancelled = 0;
    bool enabled = false;
    bool stacked = true;
    std::string language;
};

enum class Away { No, Unfocused, Minimised };

// The "Waits" chapter: "Going offline.", a wait of 65 s, "Back.", then a long wait.
class QuestSceneNotifications : public QuestSceneTest {
protected:
    void LaunchWaits(const char* language = "EN") {
        engine::Preferences::SetString("Lang", language);
        Launch("Waits");
        auto owned = std::make_unique<RecordingCenter>();
        center = owned.get();
        game::GameApplication::Notifications = std::move(owned);
        // What the application passes on at its start and on every change in the settings.
        game::Settings settings;
        settings.Load();
        game::GameApplication::ApplySettings(settings);
    }
    void PlayUntilBack() {
        auto back = [&] {
            const std::vector<std::string> lines = Lines();
            return std::find(lines.begin(), lines.end(), "Character: Back.") != lines.end();
        };
        AdvanceUntil(back, 200);
        ASSERT_TRUE(back());
    }
    static void SetFocus(bool focused) { engine::Runtime::Instance().SetFocus(focused); }
    static void SetPaused(bool paused) { engine::Runtime::Instance().SetPaused(paused); }
    void MoveClock(std::chrono::seconds by) {
        clock += by;
        engine::Device::SetNowForTests(clock);
    }

    RecordingCenter* center = nullptr;
};

struct WaitCase {
    const char* name;
    Away away;
    bool switchOn;
    const char* language;
    Posted expected;
};

class WaitEnds : public QuestSceneNotifications, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitEnds, AWaitIsAnnouncedOnceAndOnlyToAPlayerWhoIsAway) {
    const WaitCase& c = GetParam();
    engine::Preferences::SetInt(game::Settings::NOTIFICATIONS_ENABLED, c.switchOn ? 1 : 0);
    LaunchWaits(c.language);
    EXPECT_EQ(center->enabled, c.switchOn);
    EXPECT_FALSE(center->stacked) << "grouped is the default";
    AdvanceUntilMode(game::Mode::Waiting);
    ASSERT_EQ(mode(), game::Mode::Waiting);
    player.Advance(10);
    if (c.away == Away::Unfocused) {
        SetFocus(false);
    } else if (c.away == Away::Minimised) {
        // Minimised, the game counts no time: the notice is set for when the wait will end.
        SetFocus(false);
        SetPaused(true);
        MoveClock(std::chrono::seconds(60));
        SetPaused(false);
    }
    PlayUntilBack();
    player.Advance(5);
    EXPECT_EQ(center->posted, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WaitEnds,
    ::testing::Values(
        WaitCase{"Focused", Away::No, true, "EN", {}},
        WaitCase{"Unfocused", Away::Unfocused, true, "EN", {{"Magpie is back online", 0}}},
        WaitCase{"UnfocusedInRussian", Away::Unfocused, true, "RU", {{"Сорока снова в сети", 0}}},
        WaitCase{"SwitchedOff", Away::Unfocused, false, "EN", {}},
        // Set for the 55 s left at the pause; the 60 s away then end the wait on the return.
        WaitCase{"Minimised", Away::Minimised, true, "EN", {{"Magpie is back online", 55}}},
        WaitCase{"MinimisedSwitchedOff", Away::Minimised, false, "EN", {}}),
    testing_names::ByName());

TEST_F(QuestSceneNotifications, TheFirstBubbleWhileAwayIsToldThenNothingUntilTheNextWaitEnds) {
    LaunchWaits();
    SetFocus(false);
    AdvanceUntilMode(game::Mode::Waiting);
    EXPECT_EQ(center->posted, (Posted{{"Magpie\nGoing offline.", 0}}));
    PlayUntilBack();
    player.Advance(5);
    EXPECT_EQ(center->posted, (Posted{{"Magpie\nGoing offline.", 0}, {"Magpie is back online", 0}}))
        << "the bubbles after the wait add nothing";
    EXPECT_EQ(center->cancelled, 0);
    SetFocus(true);
    EXPECT_EQ(center->cancelled, 1) << "coming back withdraws what was shown";
}

TEST_F(QuestSceneNotifications, ANoticeSetForLaterIsWithdrawnOnAnEarlyReturnAndPostedAtTheEnd) {
    LaunchWaits();
    AdvanceUntilMode(game::Mode::Waiting);
    player.Advance(10);
    SetFocus(false);
    SetPaused(true);
    EXPECT_EQ(center->posted, (Posted{{"Magpie is back online", 55}}));
    MoveClock(std::chrono::seconds(20));
    SetPaused(false);
    EXPECT_EQ(center->cancelled, 1);
    // Restored but still not in front: the game sees the end itself and says so then.
    PlayUntilBack();
    EXPECT_EQ(center->posted,
              (Posted{{"Magpie is back online", 55}, {"Magpie is back online", 0}}));
}

TEST_F(QuestSceneNotifications, TheSwitchAndTheLanguageReachTheCenterAsTheyChange) {
    LaunchWaits();
    ASSERT_TRUE(center->enabled);
    game::GameApplication::Strings->SetCurrentLanguage("RU");
    EXPECT_EQ(center->language, "RU");
    player.Advance(2);  // the scene's fade from black
    Click("TopPanel/SettingsButton");
    player.Advance(1);
    Click("SettingsUI/Window/EnableNotifications");
    player.Frames(2);
    EXPECT_FALSE(center->enabled);
    EXPECT_FALSE(center->stacked);
}

TEST(ChatNotificationsText, FirstWordsStopAtAWholeWordWithinTheLength) {
    struct Case {
        const char* text;
        std::size_t length;
        const char* expected;
    } cases[] = {
        {"Short.", 20, "Short."},
        {"I found the ledger under the floor", 20, "I found the ledger…"},
        {"Я нашла книгу под полом", 12, "Я нашла…"},  // characters, not bytes
        {"Supercalifragilistic", 5, "Super…"},
        {"<b>Run</b> now<br>and hide", 40, "Run now and hide"},
        {"  spaced  ", 10, "spaced"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::ChatNotifications::FirstWords(c.text, c.length), c.expected) << c.text;
    }
}

}  // namespace
}  // namespace scenetest
