#pragma once

#include "achievements/Achievement.h"

namespace game {

// The first new bad ending: revealed and completed by the same event.
class AchievementMyBad final : public AchievementOf<AchievementMyBad> {
public:
    void OnUnqiueEnding(const std::string& chapter, int id, bool success) override;
};

}  // namespace game
