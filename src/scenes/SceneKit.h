#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Text.h"
#include "scenes/Theme.h"

namespace engine {
class AudioSource;
class Button;
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

namespace game::scenekit {

// Small building blocks shared by the scene builders: objects with a RectTransform placed in
// their parent, filled shapes, labels and buttons in the look of the theme.

engine::GameObject* Node(engine::GameObject* parent, const char* name);
engine::RectTransform* Rect(engine::GameObject* object);
// Anchored at one point of the parent: `pivot` is placed at `position` from that anchor.
engine::GameObject* Place(engine::GameObject* object, engine::Vec2 anchor, engine::Vec2 pivot,
                          engine::Vec2 position, engine::Vec2 size);
// Fills the parent, less the given insets.
engine::GameObject* Fill(engine::GameObject* object, float left = 0, float bottom = 0,
                         float right = 0, float top = 0);
// A strip along the bottom (or top) edge of the parent, full width.
engine::GameObject* Strip(engine::GameObject* object, bool top, float height);
engine::Image* AddImage(engine::GameObject* object, engine::Color color, float radius = 0.0f,
                        bool raycast = false);

struct TextStyle {
    int size = Theme::ChatTextSize;
    engine::Color color = Theme::NpcText;
    engine::FontStyle style = engine::FontStyle::Normal;
    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter;
    const char* font = Theme::Font;
    float lineSpacing = 1.0f;
    bool wrap = true;
};

engine::Text* AddText(engine::GameObject* object, const std::string& value, const TextStyle& style);
// A label that follows the language: the string is shown now when the table is loaded, and a
// Localizer keeps it current.
engine::Text* AddLocalizedText(engine::GameObject* object, int id, const TextStyle& style);
// The string in the current language; empty before the table is loaded.
std::string Str(int id);
// A source of the clip on the mixer's group of that name.
engine::AudioSource* AddSound(engine::GameObject* object, const char* clip, const char* group);
engine::Button* AddButton(engine::GameObject* object);
// A rounded button filled with `fill`, or outlined in it when `outline`; its label is the child
// "Text".
engine::Button* MakeButton(engine::GameObject* parent, const char* name, engine::Color fill,
                           float radius, bool outline, engine::Color background);

}  // namespace game::scenekit
