#pragma once

#include "fx/Effect.h"

namespace engine {
class RectTransform;
}

namespace game {

// A horizontal shake with a decaying swing: the "no" of a wrong answer. With the defaults the
// object swings three times in half a second, from 30 units down to 10, and ends where it began.
class NegativeShakingEffect : public engine::ComponentOf<NegativeShakingEffect, Effect> {
public:
    NegativeShakingEffect() = default;
    NegativeShakingEffect(const NegativeShakingEffect&) = default;

    float Duration = 0.5f;
    float StartAmplitude = 30.0f;
    float EndAmplitude = 10.0f;
    int Frequency = 3;

    float GetStartPosition() const { return startPosition.value; }

protected:
    void Start() override;
    void DoProgress(float progress) override;
    IEffectProgress* GetProgress() override;

private:
    engine::InstanceOnly<engine::RectTransform*> rectTransform{nullptr};
    engine::InstanceOnly<float> startPosition{0.0f};
};

}  // namespace game
