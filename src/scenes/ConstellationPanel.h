#pragma once

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace game {
class DialogueUI;
}

namespace game::scenekit {

// The constellation panel "ConstellationMinigame" under `quest`: the lines-left status over a
// night sky of 17 stars that Sokolov's Swan joins.
engine::GameObject* MakeConstellationPanel(engine::GameObject* quest, DialogueUI* dialogue,
                                           engine::Color accent);

}  // namespace game::scenekit
