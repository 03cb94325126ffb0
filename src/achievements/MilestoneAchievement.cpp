/*
 * Compares each story block with the points a derived class supplies, then reveals or completes
 * the achievement. Both lists are tested on every call, so completing does not wait for an earlier
 * reveal.
 */
#include "achievements/MilestoneAchievement.h"

namespace game {

namespace {

bool Reached(std::span<const StoryPoint> points, const std::string& chapterName, int id) {
    for (const StoryPoint& point : points) {
        if (point.Node == id && chapterName == point.Chapter) {
            return true;
        }
    }
    return false;
}

}  // namespace

void MilestoneAchievement::OnBlock(const std::string& chapterName, int id) {
    if (Reached(RevealPoints(), chapterName, id)) {
        Reveal();
    }
    if (Reached(CompletePoints(), chapterName, id)) {
        Complete();
    }
}

}  // namespace game
