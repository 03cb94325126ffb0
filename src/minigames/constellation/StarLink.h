#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace game {

// One line of the constellation puzzle, from a star to the finger or to another star. Its
// rectangle is anchored at the field's bottom-left corner and turns about the middle of its left
// edge, so that its anchored position is its start and its width its length.
class StarLink : public engine::ComponentOf<StarLink> {
public:
    static constexpr float DRAWING_THICKNESS = 16.0f;
    static constexpr float DRAWN_THICKNESS = 8.0f;

    StarLink() = default;
    StarLink(const StarLink& other) = default;

    // The star the line starts from.
    std::int32_t StartIndex = -1;

    void SetStartPosition(engine::Vec2 position);
    // Stretches and turns the line so that it ends at `end`.
    void SetEndPosition(engine::Vec2 end);
    void SetColor(engine::Color color);
    void StartLinking();
    void EndLinking();

    engine::Vec2 StartPosition() const;
    float Length() const;
    float Thickness() const;
    float Angle() const;
    engine::Color GetColor() const;

protected:
    void Awake() override;

private:
    void FindParts();
    void SetThickness(float thickness);

    engine::InstanceOnly<engine::RectTransform*> rectTransform{nullptr};
    engine::InstanceOnly<engine::Image*> image{nullptr};
};

}  // namespace game
