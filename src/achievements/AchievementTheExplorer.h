#pragma once

#include "achievements/EndingsCounterAchievement.h"

namespace game {

// Every ending of the main part found.
class AchievementTheExplorer final
    : public AchievementOf<AchievementTheExplorer, EndingsCounterAchievement> {
public:
    void OnUnqiueEnding(const std::string& chapter, int id, bool success) override;
};

}  // namespace game
