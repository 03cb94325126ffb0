/*
 * Turns game events into a name plus text parameters and passes them to one replaceable sink. The
 * event methods go through Send, which drops the event when no sink is set. The sink, the
 * completion query and the achievement subscription live in one function-local state shared by all
 * callers. Minigame events first ask the query and stop once it reports a completed game; the
 * other events are not filtered.
 */
#include "services/GameAnalytics.h"

#include <utility>

#include "achievements/Achievement.h"
#include "achievements/AchievementsSystem.h"

namespace game {

namespace {

struct AnalyticsState {
    std::unique_ptr<IAnalyticsSink> sink;
    std::function<bool()> gameCompleted;
    // The achievement subscription, kept type-erased; dropping it unsubscribes.
    std::shared_ptr<void> achievements;
};

// The state is created on first use, so a call made during static initialisation elsewhere still
// finds it constructed.
AnalyticsState& State() {
    static AnalyticsState state;
    return state;
}

}  // namespace

void GameAnalytics::SetSink(std::unique_ptr<IAnalyticsSink> sink) {
    State().sink = std::move(sink);
}

// The state keeps ownership, so the returned pointer dangles after the next SetSink or
// ResetForTests; it is null when no sink is set.
IAnalyticsSink* GameAnalytics::Sink() {
    return State().sink.get();
}

void GameAnalytics::SetGameCompletedQuery(std::function<bool()> query) {
    State().gameCompleted = std::move(query);
}

void GameAnalytics::ResetForTests() {
    ResetAchievementSubscription();
    State().sink.reset();
    State().gameCompleted = nullptr;
}

// CompositeId("Chapter1", 12) gives "Chapter1-12". The name is not escaped, so one that contains
// hyphens can only be split at the id's end.
std::string GameAnalytics::CompositeId(const std::string& name, int nodeId) {
    return name + "-" + std::to_string(nodeId);
}

void GameAnalytics::Send(const std::string& name, const AnalyticsParameters& parameters) {
    if (IAnalyticsSink* sink = Sink()) {
        sink->Send(name, parameters);
    }
}

// An empty query yields false without being called, since invoking an empty std::function would
// throw. The query runs again for each minigame event, so a completion takes effect at once.
bool GameAnalytics::WasGameCompletedOnce() {
    const auto& query = State().gameCompleted;
    return query && query();
}

void GameAnalytics::OnQuestChapterStarted(const std::string& name) {
    Send("OnQuestChapterStarted", {{"Name", name}});
}

void GameAnalytics::OnQuestChapterCompleted(const std::string& name) {
    Send("OnQuestChapterCompleted", {{"Name", name}});
}

void GameAnalytics::OnShowChoices() {
    Send("OnShowChoices");
}

void GameAnalytics::OnWaitBlock() {
    Send("OnWaitBlock");
}

void GameAnalytics::OnLongWaitBlock() {
    Send("OnLongWaitBlock");
}

// Minigame figures only matter for a first play-through, so they stop once the game was won.
void GameAnalytics::OnQuestMinigameStarted(const std::string& name, int nodeId) {
    if (!WasGameCompletedOnce()) {
        Send("OnQuestMinigameStarted", {{"ID", CompositeId(name, nodeId)}});
    }
}

void GameAnalytics::OnQuestMinigameCompleted(const std::string& name, int nodeId) {
    if (!WasGameCompletedOnce()) {
        Send("OnQuestMinigameCompleted", {{"ID", CompositeId(name, nodeId)}});
    }
}

void GameAnalytics::OnQuestMinigameSkipped(const std::string& name, int nodeId) {
    if (!WasGameCompletedOnce()) {
        Send("OnQuestMinigameSkipped", {{"ID", CompositeId(name, nodeId)}});
    }
}

// Unlike the minigame events, endings are reported even after the game was completed.
void GameAnalytics::OnQuestEndingFound(const std::string& name, int nodeId) {
    Send("OnQuestEnding", {{"ID", CompositeId(name, nodeId)}});
}

void GameAnalytics::OnRMAOpened() {
    Send("OnRMAOpened");
}

void GameAnalytics::OnRMACanceled() {
    Send("OnRMACanceled");
}

void GameAnalytics::OnRMARemindMeLater() {
    Send("OnRMARemindMeLater");
}

void GameAnalytics::OnRMARate() {
    Send("OnRMARate");
}

void GameAnalytics::OnRMANoThanks() {
    Send("OnRMANoThanks");
}

void GameAnalytics::OnGPGManualLogin() {
    Send("GPG_ManualLogin");
}

void GameAnalytics::OnGPGAutomaticLogin() {
    Send("GPG_AutoLogin");
}

void GameAnalytics::SubscribeToAchievments(AchievementsSystem& system) {
    auto subscription = std::make_shared<engine::Subscription>(
        system.OnCompleted.Subscribe([](Achievement& achievement) {
            // An achievement without an ID is still reported, with an empty name.
            Send("Game_Achievements_Earned", {{"Name", achievement.ID.value_or("")}});
        }));
    // The new subscription exists before this assignment releases the old one. The
    // shared_ptr<void> remembers the real type's deleter, so the Subscription destructor still
    // runs.
    State().achievements = std::move(subscription);
}

void GameAnalytics::ResetAchievementSubscription() {
    State().achievements.reset();
}

// The flag goes straight to the current sink and is not remembered: without a sink the call does
// nothing, and a sink set later keeps its own setting.
void GameAnalytics::Enable(bool value) {
    if (IAnalyticsSink* sink = Sink()) {
        sink->SetEnabled(value);
    }
}

}  // namespace game
