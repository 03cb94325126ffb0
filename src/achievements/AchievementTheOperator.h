#pragma once

#include "achievements/MilestoneAchievement.h"

namespace game {

// Milestone: any good ending of the bonus part.
class AchievementTheOperator final
    : public AchievementOf<AchievementTheOperator, MilestoneAchievement> {
public:
    std::span<const StoryPoint> RevealPoints() const override;
    std::span<const StoryPoint> CompletePoints() const override;
};

}  // namespace game
