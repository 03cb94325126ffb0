#pragma once

#include "engine/core/Event.h"
#include "engine/ui/PartRef.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

// A horizontal slider from minValue (left) to maxValue (right). Pressing or dragging sets the value
// from the pointer's position along the handle area. The fill ("Fill Area/Fill") is stretched from
// the left up to the value; the handle ("Handle Slide Area/Handle") is anchored at the value. Both
// parts are optional.
class Slider : public ComponentOf<Slider, Selectable>,
               public IInitializePotentialDragHandler,
               public IDragHandler {
public:
    Slider() : fillRect_("Fill Area/Fill"), handleRect_("Handle Slide Area/Handle") {}
    Slider(const Slider&) = default;

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    float value() const { return value_; }
    // Clamped (and rounded with wholeNumbers); notifies when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void SetFillRect(RectTransform* rect) { fillRect_.Set(gameObject(), rect); }
    void SetHandleRect(RectTransform* rect) { handleRect_.Set(gameObject(), rect); }
    RectTransform* fillRect() const { return fillRect_.Get(gameObject()); }
    RectTransform* handleRect() const { return handleRect_.Get(gameObject()); }

    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

protected:
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals() const;
    void SetFromPointer(Vec2 canvasPoint);

    float value_ = 0.0f;
    PartRef<RectTransform> fillRect_;
    PartRef<RectTransform> handleRect_;
};

}  // namespace engine
