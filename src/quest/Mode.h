#pragma once

#include <cstdint>

namespace game {

// The chat scene's play mode; it decides which bottom panel is visible.
enum class Mode : std::int32_t {
    Choice = 0,
    Messages = 1,
    Minigame = 2,
    Loading = 3,
    Waiting = 4,
    GameOver = 5,
    WaitMinigame = 6,
};

}  // namespace game
