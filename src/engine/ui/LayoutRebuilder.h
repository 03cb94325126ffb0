#pragma once

#include "engine/ui/UiTypes.h"

namespace engine {

class GameObject;
class RectTransform;

// Runs the layout of a subtree now: horizontal sizes are computed children first, widths are set
// parents first (fitters before groups on one object), then the same for heights. Only active
// objects and enabled components take part. Canvas runs it over every active canvas each frame;
// game code calls it when it needs sizes at once (measuring a chat bubble).
class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform* root);
};

// The sizes an object reports to layout: the highest-priority value among its enabled layout
// elements (Text, Image, a layout group, LayoutElement), 0 when none reports.
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform* rect, Axis axis);
    static float GetPreferredSize(const RectTransform* rect, Axis axis);
    static float GetFlexibleSize(const RectTransform* rect, Axis axis);
    static float GetMinWidth(const RectTransform* rect) {
        return GetMinSize(rect, Axis::Horizontal);
    }
    static float GetMinHeight(const RectTransform* rect) {
        return GetMinSize(rect, Axis::Vertical);
    }
    static float GetPreferredWidth(const RectTransform* rect) {
        return GetPreferredSize(rect, Axis::Horizontal);
    }
    static float GetPreferredHeight(const RectTransform* rect) {
        return GetPreferredSize(rect, Axis::Vertical);
    }
    static bool IgnoresLayout(const RectTransform* rect);
};

}  // namespace engine
