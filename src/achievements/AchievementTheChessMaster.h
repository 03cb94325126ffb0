#pragma once

#include "achievements/MilestoneAchievement.h"

namespace game {

// Milestone: the chess puzzle of the last chapter, which lies between its two nodes.
class AchievementTheChessMaster final
    : public AchievementOf<AchievementTheChessMaster, MilestoneAchievement> {
public:
    std::span<const StoryPoint> RevealPoints() const override;
    std::span<const StoryPoint> CompletePoints() const override;
};

}  // namespace game
