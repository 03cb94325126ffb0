#pragma once

#include "engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game::scenekit {

// The windows every screen shows in one look: a blocker, a card with caption, message and a
// row (or column) of buttons, the swing sound and the show/hide animation.

// The shared frame under `root`; returns the card's "Buttons" row. A caption or message id of 0
// leaves that text to be set when the window is shown.
engine::GameObject* MakeWindowFrame(engine::GameObject* root, int captionId, int messageId,
                                    bool stackedButtons);
// A button of the row: filled in `accent`, or outlined in it.
engine::Button* MakeWindowButton(engine::GameObject* row, const char* name, int textId,
                                 engine::Color accent, bool outline);
// "YesNoDialogueUI" and "RateMyAppUI" under `parent`, wired to their components.
void MakeYesNoWindow(engine::GameObject* parent, engine::Color accent);
void MakeRatePrompt(engine::GameObject* parent, engine::Color accent);

}  // namespace game::scenekit
