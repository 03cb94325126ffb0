/*
 * Passes the chapter of each new ending, good or bad, to the inherited counter with the main
 * part's list.
 */
#include "achievements/AchievementTheExplorer.h"

#include "achievements/MainPartEndings.h"

namespace game {

void AchievementTheExplorer::OnUnqiueEnding(const std::string& chapter, int, bool) {
    CountEnding(MainPartEndings(), chapter);
}

}  // namespace game
