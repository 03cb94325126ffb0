#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

struct DrawList;
class RectTransform;

// Something drawn in a RectTransform: an Image or a Text. raycastTarget makes it catch the
// pointer (even when fully transparent, which is how blocking panels work).
class Graphic : public Component, public ILayoutElement {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;

    // A multiplier set by a Selectable for its pressed / disabled look; not a setting.
    InstanceOnly<Color> tint{Color::White()};

    // Adds the graphic's drawing; `alpha` is the product of the CanvasGroups above.
    virtual void Populate(DrawList& out, float alpha) const = 0;
    // Whether a point in local space (pivot at 0), already inside the rectangle, hits the graphic.
    virtual bool IsRaycastLocationValid(Vec2 localPoint) const;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
};

}  // namespace engine
