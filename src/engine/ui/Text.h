#pragma once

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiTypes.h"

namespace engine {

// A text label. Sizes are canvas pixels. Wrapping (horizontalOverflow Wrap) breaks lines at the
// rectangle's width; verticalOverflow Overflow draws lines past the bottom of the rectangle,
// Truncate drops the lines that do not fit wholly.
//
// preferredWidth() is the widest line with only explicit breaks; preferredHeight() is the height
// at the current width of the rectangle (wrapped when wrapping is on). Both come from the real
// font (Fonts::Provider), are cached, and rich-text tags take no space.
class Text : public ComponentOf<Text, Graphic> {
public:
    enum class HorizontalWrapMode { Wrap, Overflow };
    enum class VerticalWrapMode { Truncate, Overflow };

    Text() = default;
    Text(const Text&) = default;

    std::string text;
    std::string font = "DejaVuSans";
    int fontSize = 30;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;

    // Game-facing name for the text property.
    void SetText(std::string value) { text = std::move(value); }
    const std::string& GetText() const { return text; }

    // The player's text size, 1 to 1.6: every text grows by it, as far as its rectangle holds
    // it when the rectangle does not grow with the text (a button, a caption); never below its
    // own size.
    static void SetSizeScale(float scale);
    static float SizeScale();
    // The size the text is measured at: fontSize grown by the scale.
    int ScaledFontSize() const;

    float preferredWidth() const override;
    float preferredHeight() const override;
    float minWidth() const override { return 0.0f; }
    float minHeight() const override { return 0.0f; }
    std::uint64_t LayoutInputsSignature() const override;

    // The layout as drawn at the rectangle's current width.
    std::shared_ptr<const TextLayout> CurrentLayout() const;
    TextSettings Settings(std::optional<float> wrapWidth) const;

    void Populate(DrawList& out, float alpha) const override;

private:
    // The last layout asked for, so that layout passes do not rebuild cache keys.
    struct LastLayout {
        std::string text;
        TextSettings settings;
        std::shared_ptr<const TextLayout> layout;
    };
    std::shared_ptr<const TextLayout> LayoutFor(std::optional<float> wrapWidth) const;
    // The layout drawn: the current one, or a smaller size of it that fits the rectangle.
    std::shared_ptr<const TextLayout> DrawnLayout() const;

    mutable InstanceOnly<LastLayout> lastWrapped_;
    mutable InstanceOnly<LastLayout> lastUnwrapped_;
    mutable InstanceOnly<LastLayout> lastFitted_;
    mutable InstanceOnly<Vec2> lastFittedRect_;
};

}  // namespace engine
