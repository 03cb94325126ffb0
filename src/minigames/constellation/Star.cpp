#include "minigames/constellation/Star.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "minigames/constellation/ConstellationRules.h"

namespace game {

void Star::Awake() {
    rectTransform = GetComponent<engine::RectTransform>();
}

// The puzzle reads its stars while they still sleep in the hidden panel.
const engine::RectTransform* Star::Rect() const {
    return rectTransform ? rectTransform.value : GetComponent<engine::RectTransform>();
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
    blinkDelay = delay;
    maxBlinkTime = time;
    blinkTime = time;
    maxScale = scale;
}

void Star::ResetBlink() {
    blinkDelay = 0.0f;
    maxBlinkTime = 0.0f;
    blinkTime = 0.0f;
    maxScale = 0.0f;
    Deselect();
}

void Star::Update() {
    if (blinkTime <= 0.0f || maxBlinkTime <= 0.0f) {
        return;
    }
    const float dt = engine::Time::deltaTime();
    if (blinkDelay > 0.0f) {
        blinkDelay = blinkDelay - dt;
        return;
    }
    const float q = 1.0f - blinkTime / maxBlinkTime;
    SetScale(ConstellationGeometry::BlinkScale(q, maxScale));
    blinkTime = blinkTime - dt;
    // The last frame of a twinkle falls short of its end: the star settles at its own size.
    if (blinkTime <= 0.0f) {
        SetScale(1.0f);
    }
}

}  // namespace game
