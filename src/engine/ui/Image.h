#pragma once

#include <memory>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/Material.h"
#include "engine/ui/Sprite.h"

namespace engine {

// A coloured rectangle, rounded rectangle or sprite.
//  - No sprite: a flat `color` rectangle, with rounded corners when cornerRadius > 0 (a circle
//    when the radius is half the size).
//  - Simple: the sprite stretched over the rectangle (aspect kept with preserveAspect), clipped to
//    the rounded rectangle when cornerRadius > 0.
//  - Sliced: 9-slice by the sprite's borders; borders are drawn at borderScale canvas pixels per
//    sprite pixel.
//  - Filled: a part of the sprite or colour, fillAmount 0..1 from the left (Horizontal) or the
//    bottom (Vertical).
// The sprite is tinted by `color`. material "_FlashAmount" blends it towards white;
// material.mainTextureOffset scrolls the texture, wrapping around.
class Image : public ComponentOf<Image, Graphic> {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical };

    Image() = default;
    Image(const Image&) = default;

    std::shared_ptr<const Sprite> sprite;
    Type type = Type::Simple;
    float cornerRadius = 0.0f;
    bool preserveAspect = false;
    float borderScale = 1.0f;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;
    // Taps on sprite pixels with alpha below this do not hit (0: the whole rectangle hits).
    float alphaHitTestMinimumThreshold = 0.0f;
    Material material;

    // Loads the sprite by asset name (see Sprite::Load); false when missing.
    bool SetSprite(std::string_view name, SpriteBorder border = {});
    // The rectangle takes the sprite's pixel size.
    void SetNativeSize();

    void Populate(DrawList& out, float alpha) const override;
    bool IsRaycastLocationValid(Vec2 localPoint) const override;

    float preferredWidth() const override { return sprite ? sprite->width() : 0.0f; }
    float preferredHeight() const override { return sprite ? sprite->height() : 0.0f; }
    float minWidth() const override { return 0.0f; }
    float minHeight() const override { return 0.0f; }
    std::uint64_t LayoutInputsSignature() const override {
        return MixLayoutInput(
            0, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(sprite.get())));
    }
};

}  // namespace engine
