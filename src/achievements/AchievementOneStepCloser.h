#pragma once

#include "achievements/MilestoneAchievement.h"

namespace game {

// Milestone: one step closer to the truth.
class AchievementOneStepCloser final
    : public AchievementOf<AchievementOneStepCloser, MilestoneAchievement> {
public:
    std::span<const StoryPoint> RevealPoints() const override;
    std::span<const StoryPoint> CompletePoints() const override;
};

}  // namespace game
