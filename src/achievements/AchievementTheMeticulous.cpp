/*
 * Reveals itself at node 1 of DLC_01 and counts new endings, good or bad, against the bonus part's
 * list.
 */
#include "achievements/AchievementTheMeticulous.h"

#include "achievements/BonusPartEndings.h"

namespace game {

void AchievementTheMeticulous::OnBlock(const std::string& chapterName, int id) {
    if (chapterName == "DLC_01" && id == 1) {
        Reveal();
    }
}

void AchievementTheMeticulous::OnUnqiueEnding(const std::string& chapter, int, bool) {
    CountEnding(BonusPartEndings(), chapter);
}

}  // namespace game
