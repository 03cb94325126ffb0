/*
 * Supplies the story points of this milestone; both lie in Chapter5.Part1, with the reveal at node
 * 140 and completion at node 163.
 */
#include "achievements/AchievementTheChessMaster.h"

namespace game {

std::span<const StoryPoint> AchievementTheChessMaster::RevealPoints() const {
    static constexpr StoryPoint points[] = {
        {"Chapter5.Part1", 140},
    };
    return points;
}

std::span<const StoryPoint> AchievementTheChessMaster::CompletePoints() const {
    static constexpr StoryPoint points[] = {
        {"Chapter5.Part1", 163},
    };
    return points;
}

}  // namespace game
