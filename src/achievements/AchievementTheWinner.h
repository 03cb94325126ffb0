#pragma once

#include "achievements/MilestoneAchievement.h"

namespace game {

// Milestone: any good ending of the main part; never revealed on its own.
class AchievementTheWinner final
    : public AchievementOf<AchievementTheWinner, MilestoneAchievement> {
public:
    std::span<const StoryPoint> RevealPoints() const override;
    std::span<const StoryPoint> CompletePoints() const override;
};

}  // namespace game
