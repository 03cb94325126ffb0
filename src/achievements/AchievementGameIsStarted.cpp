/*
 * Supplies the story points of this milestone: two for the reveal, both in Chapter1, and one in
 * Chapter2.Part1 for completion.
 */
#include "achievements/AchievementGameIsStarted.h"

namespace game {

std::span<const StoryPoint> AchievementGameIsStarted::RevealPoints() const {
    static constexpr StoryPoint points[] = {
        {"Chapter1", 155},
        {"Chapter1", 102},
    };
    return points;
}

std::span<const StoryPoint> AchievementGameIsStarted::CompletePoints() const {
    static constexpr StoryPoint points[] = {
        {"Chapter2.Part1", 125},
    };
    return points;
}

}  // namespace game
