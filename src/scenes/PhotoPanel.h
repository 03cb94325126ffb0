#pragma once

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace game {
class DialogueUI;
}

namespace game::scenekit {

// The torn photo panel "TornPhotoMinigame" under `quest`: the task, the table the pieces lie
// on with the faint outline of the photograph's place, the pieces and the whole photograph.
engine::GameObject* MakePhotoPanel(engine::GameObject* quest, DialogueUI* dialogue,
                                   engine::Color accent);

// The photograph as scripts/make-images cuts it: rows x columns cells of Cell pixels, each
// piece's picture its cell grown by Margin on every side.
struct PhotoLayout {
    static constexpr int Columns = 4;
    static constexpr int Rows = 3;
    static constexpr float Cell = 150.0f;
    static constexpr float Margin = 18.0f;
    static constexpr float Width = Cell * Columns;
    static constexpr float Height = Cell * Rows;
    static constexpr float PieceSize = Cell + 2 * Margin;
};

}  // namespace game::scenekit
