#pragma once

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace game {
class DialogueUI;
}

namespace game::scenekit {

// The letter-grid panel "SherlockMinigame" under `quest`: the riddle, the keyword slots, the
// field of letters and the stencil over it with its drag control.
engine::GameObject* MakeSherlockPanel(engine::GameObject* quest, DialogueUI* dialogue,
                                      engine::Color accent);

// What the story may ask of the panel, for the story linter.
struct SherlockLimits {
    static constexpr int Width = 10;
    static constexpr int Height = 10;
    // Hole i reads column (first hole's column + i): one column is always left over.
    static constexpr int LongestKeyword = Width - 1;
};

}  // namespace game::scenekit
