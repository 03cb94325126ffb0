#pragma once

#include "achievements/MilestoneAchievement.h"

namespace game {

// Milestone: one step from the end.
class AchievementOneStepFrom final
    : public AchievementOf<AchievementOneStepFrom, MilestoneAchievement> {
public:
    std::span<const StoryPoint> RevealPoints() const override;
    std::span<const StoryPoint> CompletePoints() const override;
};

}  // namespace game
