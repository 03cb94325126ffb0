#include <algorithm>
#include <set>

#include "achievements/AchievementTheGamer.h"
#include "achievements/AchievementsFixture.h"
#include "achievements/MilestoneAchievement.h"
#include "engine/platform/Log.h"

namespace {

using achievementstest::AchievementsTest;
using game::AchievementsSetup;
using game::AchievementState;
using Events = std::vector<std::string>;

TEST_F(AchievementsTest, ConfigurationHoldsTheTwelveInListOrder) {
    const auto& entries = AchievementsSetup::Entries();
    ASSERT_EQ(system->Achievements.value.size(), 12u);
    const std::set<int> reserved = {3344, 3345, 3355, 3367, 3368, 3373, 3374, 3375, 3376,
                                    3409, 3410, 3411, 3412, 3419, 3420, 3422, 3423, 3424,
                                    3425, 3435, 3436, 3466, 3467, 3476, 3477, 3479, 3480};
    std::set<std::string> ids;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const game::Achievement& a = *system->Achievements.value[i];
        ASSERT_TRUE(a.ID.has_value());
        EXPECT_EQ(*a.ID, entries[i].ID);
        ids.insert(*a.ID);
        EXPECT_EQ(a.Count, 1);
        EXPECT_EQ(a.OrderNumber, static_cast<int>(i) + 1);
        EXPECT_EQ(a.Name, 3600 + 2 * static_cast<int>(i));
        EXPECT_EQ(a.Description, a.Name + 1);
        EXPECT_FALSE(reserved.contains(a.Name) || reserved.contains(a.Description));
        EXPECT_TRUE(a.GPGID.has_value() && !a.GPGID->empty());
        // A fresh state: visible goals start revealed, nothing is completed.
        ASSERT_NE(a.State.value, nullptr);
        EXPECT_EQ(a.State.value->ID, a.ID);
        EXPECT_EQ(a.State.value->Revealed, !a.IsHidden);
        EXPECT_FALSE(a.State.value->Completed);
        EXPECT_EQ(a.State.value->Count, 1);
    }
    EXPECT_EQ(ids.size(), 12u);
    EXPECT_EQ(Get("TheExplorer").State.value->CustomState, "0");
    EXPECT_EQ(Get("TheMeticulous").State.value->CustomState, "0");
    EXPECT_EQ(Get("TheGamer").State.value->CustomState, "");
}

// Each pair is a chapter and a node. Several pairs in one list are alternatives, each enough by
// itself, not steps to be taken in turn. An empty reveal list, as for TheWinner, means that only
// completion is tested.
struct Milestone {
    const char* id;
    std::vector<std::pair<const char*, int>> reveal;
    std::vector<std::pair<const char*, int>> complete;
};

const Milestone kMilestones[] = {
    {"GameIsStarted", {{"Chapter1", 155}, {"Chapter1", 102}}, {{"Chapter2.Part1", 125}}},
    {"FirstStep", {{"Chapter2.Part1", 47}}, {{"Chapter3.Part1", 8}}},
    {"OneStepCloser", {{"Chapter3.Part1", 46}}, {{"Chapter4.Part1", 12}}},
    {"OneStepFrom", {{"Chapter4.Part1", 27}}, {{"Chapter5.Part1", 57}, {"Chapter5.Part1", 33}}},
    {"RewardToWinners", {{"Chapter1", 34}}, {{"Chapter5.Part2", 109}}},
    {"TheChessMaster", {{"Chapter5.Part1", 140}}, {{"Chapter5.Part1", 163}}},
    {"TheWinner", {}, {{"EndNoMoney", 78}, {"GoodKarmaChapter", 78}, {"BadKarmaChapter", 1}}},
    {"TheOperator",
     {{"DLC_01", 1}},
     {{"DLC_EndBlondyDie", 44},
      {"DLC_EndBlondyOk2", 44},
      {"DLC_EndBlondyOk", 44},
      {"DLC_BadKarma", 2}}},
};

TEST_F(AchievementsTest, MilestonesRevealAndCompleteAtTheirNodesOnly) {
    for (const Milestone& m : kMilestones) {
        for (const auto& [chapter, node] : m.reveal) {
            // A new system for each pair: once one alternative has revealed the achievement, the
            // next would raise nothing.
            MakeSystem();
            system->OnBlock(chapter, node);
            // Filtered by achievement, since one node may concern several: node 1 of "DLC_01"
            // reveals TheMeticulous besides TheOperator.
            EXPECT_EQ(EventsOf(m.id), Events{std::string("Revealed:") + m.id})
                << chapter << " " << node;
            EXPECT_TRUE(Get(m.id).IsRevealed());
            EXPECT_FALSE(Get(m.id).IsCompleted());
            // Revealing twice changes nothing and raises nothing.
            const std::size_t before = events.size();
            system->OnBlock(chapter, node);
            // The whole log is compared, so no other achievement may react to the repeat either.
            EXPECT_EQ(events.size(), before);
        }
        for (const auto& [chapter, node] : m.complete) {
            MakeSystem();
            // Completion skips the reveal step and raises only the completion.
            system->OnBlock(chapter, node);
            EXPECT_EQ(EventsOf(m.id), Events{std::string("Completed:") + m.id})
                << chapter << " " << node;
            EXPECT_TRUE(Get(m.id).IsRevealed());
            EXPECT_TRUE(Get(m.id).IsCompleted());
        }
    }
}

// Chapter and node must both match exactly. The pairs miss by letter case, by a trailing space, by
// a neighbouring node or by a node listed for another chapter: 125 completes GameIsStarted in
// "Chapter2.Part1" but does nothing in "Chapter1".
TEST_F(AchievementsTest, NearMissesTriggerNothing) {
    const std::pair<const char*, int> misses[] = {
        {"chapter1", 155}, {"Chapter1", 156},       {"Chapter1 ", 155}, {"Chapter2.Part2", 125},
        {"Chapter1", 125}, {"DLC_01", 2},           {"DLC_02", 1},      {"EndNoMoney", 1},
        {"", 78},          {"GoodKarmaChapter", 1},
    };
    for (const auto& [chapter, node] : misses) {
        system->OnBlock(chapter, node);
    }
    // One system serves all the pairs, as none of them may leave a trace.
    EXPECT_EQ(events, Events{});
}

// One node that both reveals and completes: the reveal is told first.
class SameNodeMilestone
    : public game::AchievementOf<SameNodeMilestone, game::MilestoneAchievement> {
protected:
    // Both spans view the same static array, so they stay valid after the call returns.
    std::span<const game::StoryPoint> RevealPoints() const override { return points; }
    std::span<const game::StoryPoint> CompletePoints() const override { return points; }
    static constexpr game::StoryPoint points[] = {{"Chapter1", 7}};
};

// This milestone is not in the system's list, so OnBlock is called on it directly. SetObserver
// routes its notifications into the system, whose events the fixture records.
TEST_F(AchievementsTest, OneEventMayRevealThenComplete) {
    engine::GameObject* object = engine::GameObject::Create("Same");
    auto* milestone = object->AddComponent<SameNodeMilestone>();
    milestone->ID = "Same";
    milestone->Initialize();
    milestone->SetObserver(system);
    milestone->OnBlock("Chapter1", 7);
    EXPECT_EQ(events, (Events{"Revealed:Same", "Completed:Same"}));
}

// An ending passed with true leaves MyBad hidden; the first one passed with false raises both
// notifications in a single call.
TEST_F(AchievementsTest, MyBadRevealsThenCompletesOnTheFirstBadEnding) {
    system->OnEnding("EndNoMoney", 78, true);
    EXPECT_FALSE(Get("MyBad").IsRevealed());
    events.clear();
    system->OnEnding("Chapter1", 39, false);
    EXPECT_EQ(EventsOf("MyBad"), (Events{"Revealed:MyBad", "Completed:MyBad"}));
    EXPECT_TRUE(Get("MyBad").IsCompleted());
}

// `total` is the number of endings that completes the counter; endings in `ownChapters` add to it.
struct CounterCase {
    const char* id;
    int total;
    std::vector<std::string> ownChapters;
    std::vector<std::string> otherChapters;  // never count
};

TEST_F(AchievementsTest, EndingsCountersCompleteAtTheirLinesTotal) {
    const CounterCase cases[] = {
        {"TheExplorer",
         26,
         {"Chapter1", "Chapter5.Part2", "EndNoMoney"},
         {"DLC_01", "DLC_EndBlondyOk", "Chapter2.Part3", "Nowhere"}},
        {"TheMeticulous",
         21,
         {"DLC_01", "DLC_04", "DLC_BadKarma"},
         {"Chapter1", "GoodKarmaChapter", "DLC_05"}},
    };
    for (const CounterCase& c : cases) {
        MakeSystem();
        game::Achievement& counter = Get(c.id);
        for (const std::string& other : c.otherChapters) {
            system->OnEnding(other, 1, false);
        }
        EXPECT_EQ(counter.State.value->CustomState, "0") << c.id;
        // Any new ending of a catalogued chapter counts, listed node or not.
        for (int n = 1; n < c.total; ++n) {
            system->OnEnding(c.ownChapters[n % c.ownChapters.size()], 1000 + n, false);
        }
        EXPECT_EQ(counter.State.value->CustomState, std::to_string(c.total - 1)) << c.id;
        EXPECT_FALSE(counter.IsCompleted()) << c.id;
        events.clear();
        system->OnEnding(c.ownChapters[0], 1, true);
        EXPECT_TRUE(counter.IsCompleted()) << c.id;
        const std::string id = c.id;
        EXPECT_NE(std::find(events.begin(), events.end(), "StateChanged:" + id), events.end());
        EXPECT_EQ(events.back(), "Completed:" + id);
        // A completed achievement is no longer consulted.
        system->OnEnding(c.ownChapters[0], 2, true);
        EXPECT_EQ(counter.State.value->CustomState, std::to_string(c.total)) << c.id;
    }
}

TEST_F(AchievementsTest, DamagedCounterStopsWithoutChange) {
    std::vector<std::string> errors;
    engine::Log::SetStderrEnabled(false);
    engine::Log::SetObserver([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) {
            errors.emplace_back(line);
        }
    });
    for (const char* damaged : {"many", "", "12x"}) {
        MakeSystem();
        Get("TheExplorer").State.value->CustomState = damaged;
        system->OnEnding("Chapter1", 39, false);
        EXPECT_EQ(Get("TheExplorer").State.value->CustomState, damaged);
        EXPECT_EQ(EventsOf("TheExplorer"), Events{});
    }
    engine::Log::SetObserver({});
    engine::Log::SetStderrEnabled(true);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("TheExplorer"), std::string::npos);
}

TEST_F(AchievementsTest, GamerCountsDistinctTagAndNodeKeys) {
    game::Achievement& gamer = Get("TheGamer");
    system->OnMinigameCompleted("M.WORD", 12, false);
    system->OnMinigameCompleted("M.WORD", 123, false);
    system->OnMinigameCompleted("M.WORD", 12, false);
    system->OnMinigameCompleted("M.CODE", 5, true);  // skipped games never count
    EXPECT_EQ(gamer.State.value->CustomState, "M.WORD-12;M.WORD-123;");
    EXPECT_EQ(std::count(events.begin(), events.end(), "StateChanged:TheGamer"), 2);
    EXPECT_EQ(gamer.Progress(), std::pair(2, 17)) << "the window shows these steps";

    for (int node = 1; node <= 14; ++node) {
        system->OnMinigameCompleted("M.CHESS", node, false);
    }
    EXPECT_FALSE(gamer.IsCompleted());
    EXPECT_EQ(gamer.Progress(), std::pair(16, 17));
    system->OnMinigameCompleted("M.PHOTO", 57, false);
    EXPECT_TRUE(gamer.IsCompleted());
    EXPECT_EQ(events.back(), "Completed:TheGamer");
}

TEST_F(AchievementsTest, GamerMendsAListMissingItsLastSeparator) {
    Get("TheGamer").State.value->CustomState = "M.WORD-1";
    system->OnMinigameCompleted("M.WORD", 1, false);
    system->OnMinigameCompleted("M.CODE", 2, false);
    EXPECT_EQ(Get("TheGamer").State.value->CustomState, "M.WORD-1;M.CODE-2;");
}

// Builds a state as if read from a save. Without `custom` the CustomState stays absent, which is
// not the same as an empty text.
std::shared_ptr<AchievementState> Saved(std::string id, bool revealed, bool completed,
                                        std::optional<std::string> custom = std::nullopt) {
    auto state = std::make_shared<AchievementState>();
    state->ID = std::move(id);
    state->Revealed = revealed;
    state->Completed = completed;
    state->CustomState = std::move(custom);
    state->Count = 1;
    return state;
}

TEST_F(AchievementsTest, ApplyStatesSharesTheSavedObjects) {
    const auto first = Saved("TheExplorer", false, false, "3");
    const auto later = Saved("TheExplorer", false, false, "7");
    const auto unknown = Saved("NoSuchAchievement", true, true);
    const std::vector<std::shared_ptr<AchievementState>> saved = {first, nullptr, unknown, later};
    system->ApplyStates(saved);

    EXPECT_EQ(Get("TheExplorer").State.value, later);  // the later duplicate wins
    EXPECT_EQ(Get("FirstStep").State.value->ID,
              "FirstStep");  // no saved state: the fresh one stays
    system->OnEnding("Chapter1", 39, false);
    EXPECT_EQ(later->CustomState, "8");  // the saved object itself moved on
    EXPECT_EQ(first->CustomState, "3");
}

TEST_F(AchievementsTest, SavedCompletedAchievementIsNotConsulted) {
    // Not marked revealed: a consulted rule would reveal it.
    system->ApplyStates({Saved("GameIsStarted", false, true)});
    // These nodes reveal and complete GameIsStarted in the milestone table, so an empty log shows
    // that its rule was not asked.
    system->OnBlock("Chapter1", 155);
    system->OnBlock("Chapter2.Part1", 125);
    EXPECT_TRUE(events.empty());
}

TEST_F(AchievementsTest, TheMeticulousIsRevealedWhenTheBonusPartBegins) {
    system->OnBlock("DLC_01", 1);
    // Sorted because two achievements answer the same node, and which of them is told first is not
    // part of this test.
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events, (Events{"Revealed:TheMeticulous", "Revealed:TheOperator"}));
}

}  // namespace
