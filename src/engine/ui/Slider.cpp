#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::normalizedValue() const {
    return maxValue == minValue ? 0.0f : InverseLerp(minValue, maxValue, value_);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(LerpUnclamped(minValue, maxValue, Clamp01(t)));
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    // The limits may be given in reverse: 10 and 0 still clamp to 0..10.
    float lo = std::min(minValue, maxValue);
    float hi = std::max(minValue, maxValue);
    v = Clamp(v, lo, hi);
    if (wholeNumbers) {
        v = std::round(v);
    }
    // Compared after rounding, so with wholeNumbers a drag from 3.1 to 3.4 stays at 3 and notifies
    // nobody.
    bool changed = v != value_;
    value_ = v;
    // Runs before the event so that listeners find the parts already moved.
    UpdateVisuals();
    if (changed && notify) {
        onValueChanged.Invoke(value_);
    }
}

void Slider::UpdateVisuals() const {
    if (!gameObject()) {
        return;
    }
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect()) {
        fill->SetAnchors({0.0f, fill->anchorMin().y}, {t, fill->anchorMax().y});
    }
    if (RectTransform* handle = handleRect()) {
        handle->SetAnchors({t, handle->anchorMin().y}, {t, handle->anchorMax().y});
    }
}

void Slider::SetFromPointer(Vec2 canvasPoint) {
    // The track is the handle's area, else the fill's, else the slider itself.
    RectTransform* track = nullptr;
    if (RectTransform* handle = handleRect()) {
        track = handle->parentRect();
    }
    if (!track) {
        if (RectTransform* fill = fillRect()) {
            track = fill->parentRect();
        }
    }
    if (!track) {
        track = GetComponent<RectTransform>();
    }
    if (!track) {
        return;
    }
    Vec2 local = track->WorldToLocal(canvasPoint);
    Rect r = track->rect();
    if (r.width <= 0.0f) {
        return;
    }
    // With r.x = -100, a width of 200 and local.x = 50 this gives 0.75.
    SetNormalizedValue((local.x - r.x) / r.width);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) {
        SetFromPointer(data.position);
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& /*data*/) {}

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) {
        SetFromPointer(data.position);
    }
}

void Slider::OnEnable() {
    UpdateVisuals();
}

}  // namespace engine
