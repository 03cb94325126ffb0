/*
 * Checks which events the game's analytics calls produce and how the local sink stores them.
 * GameAnalytics is used through static calls, so its sink and its game-completed query outlive a
 * single test, and the fixtures reset it before and after each one. The first two fixtures install
 * a recording sink and compare what reached it; the last one works on the file sink directly and
 * reads its JSON lines back.
 */
#include "services/GameAnalytics.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "achievements/AchievementsFixture.h"
#include "engine/platform/PlatformFixture.h"
#include "services/LocalAnalyticsSink.h"

namespace {

using game::AnalyticsParameters;
using game::GameAnalytics;

// The defaulted comparison covers the name and the parameters, so a missing, extra or changed
// parameter makes an event unequal.
struct SentEvent {
    std::string name;
    AnalyticsParameters parameters;
    bool operator==(const SentEvent&) const = default;
};

class RecordingSink : public game::IAnalyticsSink {
public:
    // Keeps a reference to the caller's vector, so recorded events can still be read after the
    // sink is gone. The vector must outlive the sink.
    explicit RecordingSink(std::vector<SentEvent>& into) : events(into) {}
    void Send(const std::string& name, const AnalyticsParameters& parameters) override {
        events.push_back({name, parameters});
    }
    // Just notes the value and filters nothing: Send goes on recording after SetEnabled(false).
    void SetEnabled(bool value) override { enabled.push_back(value); }

    std::vector<SentEvent>& events;
    std::vector<bool> enabled;
};

class GameAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameAnalytics::ResetForTests();
        auto recording = std::make_unique<RecordingSink>(events);
        // The raw pointer has to be taken before the move hands over ownership. It may be used
        // only while GameAnalytics still holds this sink.
        sink = recording.get();
        GameAnalytics::SetSink(std::move(recording));
    }
    // Runs while events still exists, which matters because the installed sink refers to it.
    void TearDown() override { GameAnalytics::ResetForTests(); }

    std::vector<SentEvent> events;
    RecordingSink* sink = nullptr;
};

// Event names do not always match the method: OnQuestEndingFound sends OnQuestEnding, and the GPG
// calls have a prefix of their own. The minigame and ending events join both arguments into one
// ID, so ("M.WORD", 12) gives "M.WORD-12".
TEST_F(GameAnalyticsTest, EachOperationSendsItsNamedEvent) {
    struct Case {
        // A plain function pointer is enough because the lambdas capture nothing; each carries its
        // own arguments.
        void (*send)();
        SentEvent expected;
    };
    const Case cases[] = {
        {[] { GameAnalytics::OnQuestChapterStarted("Chapter2.Part1"); },
         {"OnQuestChapterStarted", {{"Name", "Chapter2.Part1"}}}},
        {[] { GameAnalytics::OnQuestChapterCompleted("DLC_02"); },
         {"OnQuestChapterCompleted", {{"Name", "DLC_02"}}}},
        {[] { GameAnalytics::OnShowChoices(); }, {"OnShowChoices", {}}},
        {[] { GameAnalytics::OnWaitBlock(); }, {"OnWaitBlock", {}}},
        {[] { GameAnalytics::OnLongWaitBlock(); }, {"OnLongWaitBlock", {}}},
        {[] { GameAnalytics::OnQuestMinigameStarted("M.WORD", 12); },
         {"OnQuestMinigameStarted", {{"ID", "M.WORD-12"}}}},
        {[] { GameAnalytics::OnQuestMinigameCompleted("M.CHESS", 57); },
         {"OnQuestMinigameCompleted", {{"ID", "M.CHESS-57"}}}},
        {[] { GameAnalytics::OnQuestMinigameSkipped("M.CODE", 3); },
         {"OnQuestMinigameSkipped", {{"ID", "M.CODE-3"}}}},
        {[] { GameAnalytics::OnQuestEndingFound("Chapter1", 39); },
         {"OnQuestEnding", {{"ID", "Chapter1-39"}}}},
        {[] { GameAnalytics::OnRMAOpened(); }, {"OnRMAOpened", {}}},
        {[] { GameAnalytics::OnRMACanceled(); }, {"OnRMACanceled", {}}},
        {[] { GameAnalytics::OnRMARemindMeLater(); }, {"OnRMARemindMeLater", {}}},
        {[] { GameAnalytics::OnRMARate(); }, {"OnRMARate", {}}},
        {[] { GameAnalytics::OnRMANoThanks(); }, {"OnRMANoThanks", {}}},
        {[] { GameAnalytics::OnGPGManualLogin(); }, {"GPG_ManualLogin", {}}},
        {[] { GameAnalytics::OnGPGAutomaticLogin(); }, {"GPG_AutoLogin", {}}},
    };
    for (const Case& c : cases) {
        events.clear();
        c.send();
        // ASSERT rather than EXPECT, since the next line reads events[0] and must not run on an
        // empty vector.
        ASSERT_EQ(events.size(), 1u) << c.expected.name;
        EXPECT_EQ(events[0], c.expected);
    }
}

TEST_F(GameAnalyticsTest, MinigameEventsStopOnceTheGameWasCompleted) {
    bool completed = false;
    // The query is asked again at each event, so flipping the local flag takes effect without
    // setting it anew. It refers to a local variable, so no minigame event may be sent between the
    // end of this body and the reset in TearDown.
    GameAnalytics::SetGameCompletedQuery([&] { return completed; });
    GameAnalytics::OnQuestMinigameCompleted("M.CHESS", 57);
    EXPECT_EQ(events.size(), 1u);

    completed = true;
    events.clear();
    GameAnalytics::OnQuestMinigameStarted("M.CHESS", 57);
    GameAnalytics::OnQuestMinigameCompleted("M.CHESS", 57);
    GameAnalytics::OnQuestMinigameSkipped("M.CHESS", 57);
    EXPECT_TRUE(events.empty());
    // Every other event still goes out.
    GameAnalytics::OnQuestEndingFound("Chapter1", 39);
    GameAnalytics::OnShowChoices();
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(GameAnalyticsTest, EnableReachesTheSinkAndNoSinkIsHarmless) {
    GameAnalytics::Enable(false);
    GameAnalytics::Enable(true);
    // Has to be read before the sink is replaced below, because enabled is a member of the sink
    // itself.
    EXPECT_EQ(sink->enabled, (std::vector<bool>{false, true}));

    GameAnalytics::SetSink(nullptr);
    GameAnalytics::OnShowChoices();
    GameAnalytics::Enable(false);
    EXPECT_TRUE(events.empty());
}

class AnalyticsAchievementsTest : public achievementstest::AchievementsTest {
protected:
    // The base comes first here and last in TearDown, so analytics is reset while the achievement
    // system it subscribed to still exists.
    void SetUp() override {
        AchievementsTest::SetUp();
        GameAnalytics::ResetForTests();
        GameAnalytics::SetSink(std::make_unique<RecordingSink>(sent));
    }
    void TearDown() override {
        GameAnalytics::ResetForTests();
        AchievementsTest::TearDown();
    }

    std::vector<SentEvent> sent;
};

TEST_F(AnalyticsAchievementsTest, CompletedAchievementsAreReportedByIdOnce) {
    GameAnalytics::SubscribeToAchievments(*system);
    GameAnalytics::SubscribeToAchievments(*system);  // replaces, never doubles
    system->OnBlock("Chapter1", 155);                // a reveal is not reported
    system->OnBlock("Chapter2.Part1", 125);
    EXPECT_EQ(sent,
              (std::vector<SentEvent>{{"Game_Achievements_Earned", {{"Name", "GameIsStarted"}}}}));
    GameAnalytics::ResetForTests();
    // After the reset the subscription no longer delivers anything to sent, so the count stays at
    // one.
    system->OnBlock("Chapter3.Part1", 8);
    EXPECT_EQ(sent.size(), 1u);
}

class LocalAnalyticsSinkTest : public platformtest::PlatformTest {
protected:
    // ordered_json keeps members in file order, which lets tests compare dump() with exact text. A
    // blank or broken line makes parse throw and so fails the test.
    std::vector<nlohmann::ordered_json> Lines() const {
        std::vector<nlohmann::ordered_json> lines;
        std::istringstream in(ReadBytes(dir / "analytics.jsonl"));
        for (std::string line; std::getline(in, line);) {
            lines.push_back(nlohmann::ordered_json::parse(line));
        }
        return lines;
    }
};

TEST_F(LocalAnalyticsSinkTest, AppendsOneJsonLinePerEventToTheDataFolder) {
    game::LocalAnalyticsSink sink;
    EXPECT_EQ(sink.FilePath(), dir / "analytics.jsonl");
    sink.Send("OnQuestEnding", {{"ID", "Chapter1-39"}});
    sink.Send("OnShowChoices", {});
    // A second sink (a later process) adds to the same file.
    game::LocalAnalyticsSink later;
    // Quotes and Cyrillic letters must survive the trip: an unescaped quote would break the line's
    // JSON.
    later.Send("OnQuestChapterStarted", {{"Name", "Сорока \"1\""}});

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].dump(), R"({"event":"OnQuestEnding","parameters":{"ID":"Chapter1-39"}})");
    // An event without parameters has no "parameters" member at all, not an empty object.
    EXPECT_EQ(lines[1].dump(), R"({"event":"OnShowChoices"})");
    EXPECT_EQ(lines[2]["parameters"]["Name"], "Сорока \"1\"");
}

TEST_F(LocalAnalyticsSinkTest, DisabledSinkWritesNothing) {
    game::LocalAnalyticsSink sink;
    sink.SetEnabled(false);
    sink.Send("OnShowChoices", {});
    EXPECT_FALSE(engine::Files::Exists(dir / "analytics.jsonl"));
    sink.SetEnabled(true);
    sink.Send("OnShowChoices", {});
    // Exactly one line: the event sent while disabled was dropped, not held back until the sink
    // was enabled again.
    EXPECT_EQ(Lines().size(), 1u);
}

}  // namespace
