#pragma once

#include "achievements/MilestoneAchievement.h"

namespace game {

// Milestone: a stretch that spans the whole main part.
class AchievementRewardToWinners final
    : public AchievementOf<AchievementRewardToWinners, MilestoneAchievement> {
public:
    std::span<const StoryPoint> RevealPoints() const override;
    std::span<const StoryPoint> CompletePoints() const override;
};

}  // namespace game
