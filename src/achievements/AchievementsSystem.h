#pragma once

#include <memory>
#include <string>
#include <vector>

#include "achievements/Achievement.h"
#include "achievements/IAchievementObserver.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

// Hands story events to the configured achievements (its own object and its children, in tree
// order) and fans their changes out to observers.
class AchievementsSystem : public engine::ComponentOf<AchievementsSystem>,
                           public IAchievementObserver {
public:
    engine::Event<Achievement&> OnRevealed;
    engine::Event<Achievement&> OnCompleted;
    engine::Event<Achievement&> OnProgress;
    engine::Event<Achievement&> OnStateChanged;

    // Found when the system is created; in configuration order.
    engine::InstanceOnly<std::vector<Achievement*>> Achievements;

    AchievementsSystem() = default;
    // A copy finds its own achievements and starts without observers.

    // Completed achievements are no longer consulted.
    void OnBlock(const std::string& chapterName, int id);
    void OnEnding(const std::string& chapter, int id, bool success);
    void OnMinigameCompleted(const std::string& name, int id, bool skipped);

    // Binds each achievement to the saved state of the same id (the last one when there are
    // several). Achievements without one keep their fresh state; unknown ids are ignored.
    void ApplyStates(const std::vector<std::shared_ptr<AchievementState>>& states);

    // The configured achievement with this id, or null.
    Achievement* Find(const std::string& id) const;

    void OnAchievementRevealed(Achievement& achievement) override;
    void OnAchievementCompleted(Achievement& achievement) override;
    void OnAchievementProgress(Achievement& achievement) override;
    void OnAchievementStateUpdated(Achievement& achievement) override;

protected:
    // Gives every achievement a fresh state and this system as its observer.
    void Awake() override;

private:
    template <class Call>
    void ForEachOpen(Call&& call);
};

}  // namespace game
