/*
 * Supplies three completion points in different chapters and no reveal point.
 */
#include "achievements/AchievementTheWinner.h"

namespace game {

std::span<const StoryPoint> AchievementTheWinner::RevealPoints() const {
    // Nothing to reveal: the setup table marks this goal as not hidden, so its state starts out
    // revealed.
    return {};
}

std::span<const StoryPoint> AchievementTheWinner::CompletePoints() const {
    static constexpr StoryPoint points[] = {
        {"EndNoMoney", 78},
        {"GoodKarmaChapter", 78},
        {"BadKarmaChapter", 1},
    };
    return points;
}

}  // namespace game
