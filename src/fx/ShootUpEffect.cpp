#include "fx/ShootUpEffect.h"

#include <random>

#include "engine/core/Transform.h"
#include "engine/platform/Device.h"
#include "engine/ui/RectTransform.h"

namespace game {

void ShootUpEffect::StartProgress() {
    ObjectsParameters.value.clear();
    std::uniform_real_distribution<float> speed(MinSpeed, MaxSpeed);
    float delay = 0.0f;
    for (engine::RectTransform* object : Objects.value) {
        ObjectLaunchParameters launch;
        launch.Active = true;
        launch.Delay = delay;
        launch.Deceleration = Deceleration;
        launch.DefaultScale = object ? object->transform()->localScale.x : 1.0f;
        launch.Object = object;
        launch.Speed = MinSpeed < MaxSpeed ? speed(engine::Device::Random()) : MinSpeed;
        ObjectsParameters.value.push_back(launch);
        delay += Delay;
    }
}

void ShootUpEffect::StopProgress() {
    for (const ObjectLaunchParameters& launch : ObjectsParameters.value) {
        if (launch.Object) {
            const float s = launch.DefaultScale;
            launch.Object->transform()->localScale = {s, s, s};
        }
    }
}

float ShootUpEffect::CalculateProgress(float dt) {
    if (ObjectsParameters.value.empty()) {
        return 1.0f;
    }
    int done = 0;
    for (ObjectLaunchParameters& launch : ObjectsParameters.value) {
        if (!launch.Active) {
            ++done;
            continue;
        }
        if (launch.Delay > 0.0f) {
            launch.Delay -= dt;
            // What is left of the frame after the delay runs out is not carried over.
            if (launch.Delay > 0.0f) {
                continue;
            }
        }
        if (!launch.Object || launch.Object->gameObject()->IsDestroyed()) {
            launch.Active = false;
            ++done;
            continue;
        }
        engine::Transform* transform = launch.Object->transform();
        float s = launch.Speed * dt + transform->localScale.x;
        if (s < launch.DefaultScale) {
            launch.Active = false;
            s = launch.DefaultScale;
            ++done;
        }
        transform->localScale = {s, s, s};
        launch.Speed -= Deceleration * dt;
    }
    return static_cast<float>(done) / static_cast<float>(ObjectsParameters.value.size());
}

}  // namespace game
