/*
 * Supplies the story points of this milestone: one reveal point and four completion points in
 * different chapters.
 */
#include "achievements/AchievementTheOperator.h"

namespace game {

std::span<const StoryPoint> AchievementTheOperator::RevealPoints() const {
    static constexpr StoryPoint points[] = {
        {"DLC_01", 1},
    };
    return points;
}

std::span<const StoryPoint> AchievementTheOperator::CompletePoints() const {
    // The node number alone is not enough: three chapters share 44, so the chapter name tells them
    // apart.
    static constexpr StoryPoint points[] = {
        {"DLC_EndBlondyDie", 44},
        {"DLC_EndBlondyOk2", 44},
        {"DLC_EndBlondyOk", 44},
        {"DLC_BadKarma", 2},
    };
    return points;
}

}  // namespace game
