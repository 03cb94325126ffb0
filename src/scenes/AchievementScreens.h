#pragma once

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace game {
class AchievementWidgetContainer;
}

namespace game::scenekit {

// The achievements window and the chat's banner stack, in the look of Windows.h.

// The achievements window template "AchievementsTemplate" under `templates` (inactive): the
// caption, the scrolling rows at "Window/Records/Content" and "Close". Its row template is made
// beside it. Scenes copy the window.
engine::GameObject* MakeAchievementsTemplate(engine::GameObject* templates, engine::Color accent);

// "AchievementWidgets" under `quest`: the banners slide down from under the top bar. The
// banner template is made under `templates`.
AchievementWidgetContainer* MakeAchievementBanners(engine::GameObject* quest,
                                                   engine::GameObject* templates,
                                                   engine::Color accent);

}  // namespace game::scenekit
