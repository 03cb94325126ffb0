#include "scenes/SceneKit.h"

#include "app/GameApplication.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "story/StringsProject.h"
#include "ui/Localizer.h"

namespace game::scenekit {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vec2;

// The RectTransform is added here because Place, Fill and Strip use the result of Rect without a
// null check, so an object made another way needs one first.
GameObject* Node(GameObject* parent, const char* name) {
    GameObject* object = GameObject::Create(name, parent);
    object->AddComponent<RectTransform>();
    return object;
}

RectTransform* Rect(GameObject* object) {
    return object->GetComponent<RectTransform>();
}

// Anchored at one point of the parent: `pivot` is placed at `position` from that anchor.
GameObject* Place(GameObject* object, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
    RectTransform* rect = Rect(object);
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return object;
}

// Fills the parent, less the given insets.
GameObject* Fill(GameObject* object, float left, float bottom, float right, float top) {
    RectTransform* rect = Rect(object);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetPivot({0.5f, 0.5f});
    // Insets are given as positive distances inward, so the right and top ones are negated:
    // Fill(object, 24, 0, 24, 0) gives offsets (24, 0) and (-24, 0), leaving 24 free on both
    // sides.
    rect->SetOffsetMin({left, bottom});
    rect->SetOffsetMax({-right, -top});
    return object;
}

// A strip along the bottom (or top) edge of the parent, full width.
GameObject* Strip(GameObject* object, bool top, float height) {
    RectTransform* rect = Rect(object);
    const float y = top ? 1.0f : 0.0f;
    rect->SetAnchors({0, y}, {1, y});
    rect->SetPivot({0.5f, y});
    // The anchors already span the parent's width, so a width delta of 0 means exactly that width,
    // while the height is absolute.
    rect->SetSizeDelta({0, height});
    rect->SetAnchoredPosition({0, 0});
    return object;
}

engine::Image* AddImage(GameObject* object, Color color, float radius, bool raycast) {
    auto* image = object->AddComponent<engine::Image>();
    image->color = color;
    image->cornerRadius = radius;
    image->raycastTarget = raycast;
    return image;
}

engine::Text* AddText(GameObject* object, const std::string& value, const TextStyle& style) {
    auto* text = object->AddComponent<engine::Text>();
    text->text = value;
    text->font = style.font;
    text->fontSize = style.size;
    text->fontStyle = style.style;
    text->color = style.color;
    text->alignment = style.alignment;
    text->lineSpacing = style.lineSpacing;
    text->horizontalOverflow = style.wrap ? engine::Text::HorizontalWrapMode::Wrap
                                          : engine::Text::HorizontalWrapMode::Overflow;
    text->raycastTarget = false;
    return text;
}

engine::Button* AddButton(GameObject* object) {
    auto* button = object->AddComponent<engine::Button>();
    button->colors.highlightedColor = Theme::HoverTint;
    button->colors.pressedColor = Theme::PressedTint;
    return button;
}

// A rounded button filled with `fill`, or outlined in it when `outline`; its label is the child
// "Text".
engine::Button* MakeButton(GameObject* parent, const char* name, Color fill, float radius,
                           bool outline, Color background) {
    GameObject* object = Node(parent, name);
    AddImage(object, fill, radius, true);
    if (outline) {
        GameObject* inner = Fill(Node(object, "Fill"), Theme::OutlineWidth, Theme::OutlineWidth,
                                 Theme::OutlineWidth, Theme::OutlineWidth);
        engine::Image* fillImage = AddImage(inner, background, radius - Theme::OutlineWidth);
        engine::Button* button = AddButton(object);
        // The outline keeps its colour; the dark inside lights up under the pointer and more
        // when pressed.
        button->SetTargetGraphic(fillImage);
        button->colors.highlightedColor = Theme::OutlineHoverTint;
        button->colors.pressedColor = Theme::OutlinePressedTint;
        // Opaque when disabled too: a see-through inside would let the outline's colour show
        // through and light the control up.
        button->colors.disabledColor.a = 1.0f;
        return button;
    }
    return AddButton(object);
}

std::string Str(int id) {
    return GameApplication::Strings ? GameApplication::Strings->GetById(id) : std::string();
}

engine::Text* AddLocalizedText(GameObject* object, int id, const TextStyle& style) {
    engine::Text* text = AddText(object, Str(id), style);
    object->AddComponent<Localizer>(id);
    return text;
}

engine::AudioSource* AddSound(GameObject* object, const char* clip, const char* group) {
    auto* source = object->AddComponent<engine::AudioSource>();
    source->clip = engine::AudioClip::Load(clip);
    source->outputAudioMixerGroup = engine::AudioMixer::Main().FindGroup(group);
    return source;
}

}  // namespace game::scenekit
