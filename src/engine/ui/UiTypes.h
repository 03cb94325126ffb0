#pragma once

#include "engine/core/Math.h"

// Small value types and enums shared by the UI widgets, layout and drawing.
//
// Coordinates: everything in the UI is in canvas pixels of the 720 x 1280 reference canvas, with
// the origin at the canvas's bottom-left corner and y pointing UP (a positive anchoredPosition.y
// moves an element up). Only the backend's window pixels (engine::Input) have y pointing down;
// Canvas::ScreenToCanvas converts between the two.
namespace engine {

enum class Axis { Horizontal = 0, Vertical = 1 };

// A side of the parent rectangle, for RectTransform::SetInsetAndSizeFromParentEdge.
enum class Edge { Left, Right, Top, Bottom };

// Where text sits in its rectangle, and where a layout group puts its children.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0, 0.5 or 1 along x (left to right) and along y measured from the TOP (upper = 0).
inline float HorizontalFraction(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
inline float FromTopFraction(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// Inner margins of a layout group, in canvas pixels.
struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

// 9-slice borders of a sprite, in the sprite's pixels.
struct SpriteBorder {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
};

inline float Component2(Vec2 v, Axis axis) {
    return axis == Axis::Horizontal ? v.x : v.y;
}
inline void SetComponent2(Vec2& v, Axis axis, float value) {
    (axis == Axis::Horizontal ? v.x : v.y) = value;
}

}  // namespace engine
