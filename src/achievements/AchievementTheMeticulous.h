#pragma once

#include "achievements/EndingsCounterAchievement.h"

namespace game {

// Every ending of the bonus part found; revealed when the bonus part begins.
class AchievementTheMeticulous final
    : public AchievementOf<AchievementTheMeticulous, EndingsCounterAchievement> {
public:
    void OnBlock(const std::string& chapterName, int id) override;
    void OnUnqiueEnding(const std::string& chapter, int id, bool success) override;
};

}  // namespace game
