#pragma once

#include <functional>
#include <memory>
#include <string>

#include "services/IAnalyticsSink.h"

namespace game {

class AchievementsSystem;

// One static operation per analytics event. Each builds its parameters and hands the event to
// the sink at once; nothing is stored, batched or retried here.
class GameAnalytics {
public:
    // Without a sink, events are dropped.
    static void SetSink(std::unique_ptr<IAnalyticsSink> sink);
    static IAnalyticsSink* Sink();
    // Tells whether the game was ever completed; minigame events stop after that. The
    // application installs its own query; without one the game counts as never completed.
    static void SetGameCompletedQuery(std::function<bool()> query);
    // Drops the sink, the query and the achievement subscription.
    static void ResetForTests();

    static void OnQuestChapterStarted(const std::string& name);
    static void OnQuestChapterCompleted(const std::string& name);
    static void OnShowChoices();
    static void OnWaitBlock();
    static void OnLongWaitBlock();
    static void OnQuestMinigameStarted(const std::string& name, int nodeId);
    static void OnQuestMinigameCompleted(const std::string& name, int nodeId);
    static void OnQuestMinigameSkipped(const std::string& name, int nodeId);
    static void OnQuestEndingFound(const std::string& name, int nodeId);
    static void OnRMAOpened();
    static void OnRMACanceled();
    static void OnRMARemindMeLater();
    static void OnRMARate();
    static void OnRMANoThanks();
    static void OnGPGManualLogin();
    static void OnGPGAutomaticLogin();

    // Reports every completed achievement; a later call replaces the earlier subscription.
    static void SubscribeToAchievments(AchievementsSystem& system);
    static void Enable(bool value);

    // A text, a hyphen and a node id: how minigames and endings are named in events.
    static std::string CompositeId(const std::string& name, int nodeId);

private:
    static void Send(const std::string& name, const AnalyticsParameters& parameters = {});
    static bool WasGameCompletedOnce();
    static void ResetAchievementSubscription();
};

}  // namespace game
