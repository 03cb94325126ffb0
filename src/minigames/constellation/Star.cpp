#include "minigames/constellation/Star.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "minigames/constellation/ConstellationRules.h"

namespace game {

void Star::Awake() {
    rectTransform.value = GetComponent<engine::RectTransform>();
}

// The puzzle reads its stars while they still sleep in the hidden panel.
const engine::RectTransform* Star::Rect() const {
    return rectTransform.value ? rectTransform.value : GetComponent<engine::RectTransform>();
}

engine::Vec2 Star::GetPosition() const {
    const engine::RectTransform* rect = Rect();
    return rect ? rect->anchoredPosition() : engine::Vec2{};
}

engine::Vec2 Star::GetSize() const {
    const engine::RectTransform* rect = Rect();
    return rect ? rect->size() : engine::Vec2{};
}

void Star::SetScale(float scale) {
    transform()->localScale = {scale, scale, 1.0f};
}

void Star::Select() {
    SetScale(SELECTED_SCALE);
}

void Star::Deselect() {
    transform()->localScale = engine::Vec3::One();
}

void Star::Blink(float delay, float time, float scale) {
    blinkDelay.value = delay;
    maxBlinkTime.value = time;
    blinkTime.value = time;
    maxScale.value = scale;
}

void Star::ResetBlink() {
    blinkDelay.value = 0.0f;
    maxBlinkTime.value = 0.0f;
    blinkTime.value = 0.0f;
    maxScale.value = 0.0f;
    Deselect();
}

void Star::Update() {
    if (blinkTime.value <= 0.0f || maxBlinkTime.value <= 0.0f) {
        return;
    }
    const float dt = engine::Time::deltaTime();
    if (blinkDelay.value > 0.0f) {
        blinkDelay.value = blinkDelay.value - dt;
        return;
    }
    const float q = 1.0f - blinkTime.value / maxBlinkTime.value;
    SetScale(ConstellationGeometry::BlinkScale(q, maxScale.value));
    blinkTime.value = blinkTime.value - dt;
    // The last frame of a twinkle falls short of its end: the star settles at its own size.
    if (blinkTime.value <= 0.0f) {
        SetScale(1.0f);
    }
}

}  // namespace game
