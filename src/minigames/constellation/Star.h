#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class RectTransform;
}

namespace game {

// One star of the constellation puzzle. It swells while the finger is on it and, at the win,
// twinkles once: it waits its delay, swells to its scale over half its time and shrinks back.
class Star : public engine::ComponentOf<Star> {
public:
    static constexpr float SELECTED_SCALE = 2.5f;

    Star() = default;
    Star(const Star& other) = default;

    // The star's place in the field, and its rectangle's size.
    engine::Vec2 GetPosition() const;
    engine::Vec2 GetSize() const;
    void Select();
    void Deselect();
    void Blink(float delay, float time, float scale);
    // Back to rest: no twinkle pending, scale 1.
    void ResetBlink();

    float BlinkDelay() const { return blinkDelay.value; }
    float BlinkTime() const { return blinkTime.value; }
    float MaxBlinkTime() const { return maxBlinkTime.value; }
    float MaxScale() const { return maxScale.value; }

protected:
    void Awake() override;
    void Update() override;

private:
    const engine::RectTransform* Rect() const;
    void SetScale(float scale);

    engine::InstanceOnly<engine::RectTransform*> rectTransform{nullptr};
    engine::InstanceOnly<float> blinkDelay{0.0f};
    engine::InstanceOnly<float> maxBlinkTime{0.0f};
    engine::InstanceOnly<float> blinkTime{0.0f};
    engine::InstanceOnly<float> maxScale{0.0f};
};

}  // namespace game
