/*
 * Supplies the story points of this milestone, revealed in Chapter1 at node 34 and completed only
 * in Chapter5.Part2 at node 109.
 */
#include "achievements/AchievementRewardToWinners.h"

namespace game {

std::span<const StoryPoint> AchievementRewardToWinners::RevealPoints() const {
    static constexpr StoryPoint points[] = {
        {"Chapter1", 34},
    };
    return points;
}

std::span<const StoryPoint> AchievementRewardToWinners::CompletePoints() const {
    static constexpr StoryPoint points[] = {
        {"Chapter5.Part2", 109},
    };
    return points;
}

}  // namespace game
