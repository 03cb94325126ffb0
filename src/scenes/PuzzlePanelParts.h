#pragma once

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace game::scenekit {

// The top bar every puzzle panel shares: "Header" with its divider and "Header/SkipButton".
void MakePuzzleHeader(engine::GameObject* panel, engine::Color accent);

// The task card under the header: "DescriptionCard" and the label "Description" in it, `top`
// down from the top of `central`, `height` tall.
void MakeTaskCard(engine::GameObject* central, float top, float height);

// Moves `panel` above the chat and its bars, below the windows and the black screen of `quest`.
void PlaceUnderWindows(engine::GameObject* quest, engine::GameObject* panel);

}  // namespace game::scenekit
