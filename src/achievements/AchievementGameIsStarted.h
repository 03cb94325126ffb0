#pragma once

#include "achievements/MilestoneAchievement.h"

namespace game {

// Milestone: the first stretch of the story is behind the player.
class AchievementGameIsStarted final
    : public AchievementOf<AchievementGameIsStarted, MilestoneAchievement> {
public:
    std::span<const StoryPoint> RevealPoints() const override;
    std::span<const StoryPoint> CompletePoints() const override;
};

}  // namespace game
