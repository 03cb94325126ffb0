#pragma once

#include "engine/core/Math.h"

namespace engine {

class RectTransform;

// Point conversions. "Screen" points here are canvas pixels, y up, as PointerEventData carries
// them (Canvas::ScreenToCanvas turns window pixels into these).
class RectTransformUtility {
public:
    // The point in `rect`'s local space (its pivot at 0, y up), through its scale and rotation.
    // False when rect is null or its transform cannot be inverted (a zero scale).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screenPoint,
                                                   Vec2* localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screenPoint);
};

// The short name the game code uses.
inline bool ScreenPointToLocalPoint(const RectTransform* rect, Vec2 screenPoint, Vec2* out) {
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screenPoint, out);
}

}  // namespace engine
