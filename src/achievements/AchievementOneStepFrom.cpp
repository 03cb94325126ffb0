/*
 * Supplies the story points of this milestone: one reveal point in Chapter4.Part1 and two
 * completion points, both in Chapter5.Part1.
 */
#include "achievements/AchievementOneStepFrom.h"

namespace game {

std::span<const StoryPoint> AchievementOneStepFrom::RevealPoints() const {
    static constexpr StoryPoint points[] = {
        {"Chapter4.Part1", 27},
    };
    return points;
}

std::span<const StoryPoint> AchievementOneStepFrom::CompletePoints() const {
    static constexpr StoryPoint points[] = {
        {"Chapter5.Part1", 57},
        {"Chapter5.Part1", 33},
    };
    return points;
}

}  // namespace game
