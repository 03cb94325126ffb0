#pragma once

#include "achievements/MilestoneAchievement.h"

namespace game {

// Milestone: the first step of the investigation.
class AchievementFirstStep final
    : public AchievementOf<AchievementFirstStep, MilestoneAchievement> {
public:
    std::span<const StoryPoint> RevealPoints() const override;
    std::span<const StoryPoint> CompletePoints() const override;
};

}  // namespace game
