#pragma once

#include <vector>

#include "fx/Effect.h"

namespace engine {
class RectTransform;
}

namespace game {

// A staggered pop of a row of objects, the win of a keyword puzzle: each object in turn is
// launched with a random growth speed that decelerates, swells and settles back to its scale.
// The effect is its own progress source: the share of objects that have settled.
class ShootUpEffect : public engine::ComponentOf<ShootUpEffect, Effect>, public IEffectProgress {
public:
    struct ObjectLaunchParameters {
        bool Active = true;
        float Speed = 0.0f;
        float Deceleration = 0.0f;
        float DefaultScale = 1.0f;
        float Delay = 0.0f;
        engine::RectTransform* Object = nullptr;
    };

    ShootUpEffect() = default;
    ShootUpEffect(const ShootUpEffect&) = default;

    float MinSpeed = 1.0f;
    float MaxSpeed = 1.9f;
    float Deceleration = 2.5f;
    float Delay = 0.1f;
    // Set by the user of the effect before Play.
    engine::InstanceOnly<std::vector<engine::RectTransform*>> Objects;
    engine::InstanceOnly<std::vector<ObjectLaunchParameters>> ObjectsParameters;

    void StartProgress() override;
    // Puts every popped object back to its scale.
    void StopProgress() override;
    float CalculateProgress(float dt) override;

protected:
    IEffectProgress* GetProgress() override { return this; }
};

}  // namespace game
