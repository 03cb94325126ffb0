#pragma once

#include "achievements/Achievement.h"

namespace game {

// Different minigames won. A minigame is known by its tag and node id only, so replaying one
// (in another run or a chapter replay) adds nothing. The custom state lists the keys, each
// followed by ";".
class AchievementTheGamer final : public AchievementOf<AchievementTheGamer> {
public:
    static constexpr int GAMES = 17;

    void OnMinigameCompleted(const std::string& name, int id, bool skipped) override;
    std::optional<std::pair<int, int>> Progress() const override;
};

}  // namespace game
