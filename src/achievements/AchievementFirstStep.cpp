/*
 * Supplies the chapter and node pairs that reveal and complete this milestone, from Chapter2.Part1
 * node 47 to Chapter3.Part1 node 8.
 */
#include "achievements/AchievementFirstStep.h"

namespace game {

std::span<const StoryPoint> AchievementFirstStep::RevealPoints() const {
    static constexpr StoryPoint points[] = {
        {"Chapter2.Part1", 47},
    };
    return points;
}

std::span<const StoryPoint> AchievementFirstStep::CompletePoints() const {
    static constexpr StoryPoint points[] = {
        {"Chapter3.Part1", 8},
    };
    return points;
}

}  // namespace game
