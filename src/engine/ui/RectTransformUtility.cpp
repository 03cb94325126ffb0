#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect,
                                                              Vec2 screenPoint, Vec2* localPoint) {
    if (!rect || rect->IsFlattened()) {
        return false;
    }
    Vec2 p = rect->WorldToLocal(screenPoint);
    // A point with a NaN coordinate gets past the scale check.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        return false;
    }
    if (localPoint) {
        *localPoint = p;
    }
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect,
                                                        Vec2 screenPoint) {
    Vec2 p;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, &p) && rect->rect().Contains(p);
}

}  // namespace engine
