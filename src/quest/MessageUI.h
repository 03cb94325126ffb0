#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Animator;
class ContentSizeFitter;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// One chat bubble, sized to its text between MinWidth and MaxWidth. Parts by path under its own
// object: "Text" (the label, with a ContentSizeFitter), optionally "Header" (a strip whose layout
// follows the text); an Animator with the bool "Show" on its own object plays the appear
// animation. The text is measured once on an off-screen sample; a live bubble is given the size.
class MessageUI : public engine::ComponentOf<MessageUI> {
public:
    float MinWidth = 45.0f;
    float MaxWidth = 360.0f;

    MessageUI() = default;

    // Measures `text` on this bubble (used on a sample).
    void SetText(const std::string& text);
    // Shows `text` with the label size measured for it on a sample (used on a live bubble).
    void SetText(const std::string& text, engine::Vec2 labelSize);
    void PlayAppearAnimation();

    const std::string& GetText() const { return shownText.value; }
    engine::Text* TextComponent();
    // The label's size as last laid out: on a sample, what SetText measured.
    engine::Vec2 LabelSize();
    engine::RectTransform* Rect();
    // The bubble's own height in canvas pixels.
    float Height();

protected:
    void Awake() override;

private:
    void FindParts();
    void RebuildAll();

    engine::InstanceOnly<engine::Text*> messageTextComponent{nullptr};
    engine::InstanceOnly<engine::RectTransform*> messageHeaderComponent{nullptr};
    engine::InstanceOnly<engine::ContentSizeFitter*> messageTextFitter{nullptr};
    engine::InstanceOnly<engine::Animator*> animator{nullptr};
    engine::InstanceOnly<int> showHash{0};
    engine::InstanceOnly<std::string> shownText;
    engine::InstanceOnly<bool> partsFound{false};
};

}  // namespace game
