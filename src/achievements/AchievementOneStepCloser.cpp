/*
 * Supplies the story points of this milestone, which opens and closes in different chapters.
 */
#include "achievements/AchievementOneStepCloser.h"

namespace game {

std::span<const StoryPoint> AchievementOneStepCloser::RevealPoints() const {
    // Static storage keeps the array alive after the return, since the span only points at it.
    static constexpr StoryPoint points[] = {
        {"Chapter3.Part1", 46},
    };
    return points;
}

std::span<const StoryPoint> AchievementOneStepCloser::CompletePoints() const {
    static constexpr StoryPoint points[] = {
        {"Chapter4.Part1", 12},
    };
    return points;
}

}  // namespace game
