#pragma once

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace game {
class DialogueUI;
}

namespace game::scenekit {

// The windows of the menu (and the settings window the chat shares), in the look of Windows.h.

// The settings window template: sliders for message speed, sound and music, the notifications
// switch, "Confirm" and "Cancel". Left inactive; scenes copy it.
engine::GameObject* MakeSettingsTemplate(engine::GameObject* parent, const char* name,
                                         engine::Color accent);
// "ConsentWindow" with "Agree", "Read" and "Close"; inactive until shown.
engine::GameObject* MakeConsentWindow(engine::GameObject* parent, engine::Color accent);
// A chapter list ("MainPartChaptersUI" or "BonusPartChaptersUI") with its entries, totals and
// "Close"; inactive until shown. `dialogue` confirms a pick.
engine::GameObject* MakeChapterList(engine::GameObject* parent, bool main, DialogueUI* dialogue,
                                    engine::Color accent);

}  // namespace game::scenekit
