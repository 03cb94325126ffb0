/*
 * Completes on a newly found bad ending and ignores good ones.
 */
#include "achievements/AchievementMyBad.h"

namespace game {

void AchievementMyBad::OnUnqiueEnding(const std::string&, int, bool success) {
    if (!success) {
        // Must come first: Complete sets the revealed flag itself, after which Reveal would return
        // without telling the observer.
        Reveal();
        Complete();
    }
}

}  // namespace game
