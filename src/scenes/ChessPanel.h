#pragma once

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace game {
class DialogueUI;
}

namespace game::scenekit {

// The chess puzzle's panel "ChessMinigame" under `quest`, still inactive: the task, the board
// with its squares and "BattleField" for the pieces, the keyword row, the checkmate and the
// piece templates.
engine::GameObject* MakeChessPanel(engine::GameObject* quest, DialogueUI* dialogue,
                                   engine::Color accent);

}  // namespace game::scenekit
