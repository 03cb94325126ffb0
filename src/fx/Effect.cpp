#include "fx/Effect.h"

#include "engine/core/Time.h"
#include "fx/EffectProgressOnTime.h"

namespace game {

IEffectProgress* Effect::GetProgress() {
    ownedProgress.value = std::make_unique<EffectProgressOnTime>(1.0f);
    return ownedProgress.value.get();
}

void Effect::Awake() {
    effectProgress.value = GetProgress();
}

void Effect::Play() {
    if (isRunning.value) {
        return;
    }
    if (!effectProgress.value) {
        // Played before the object was first active: it is created now.
        effectProgress.value = GetProgress();
    }
    effectProgress.value->StartProgress();
    isRunning.value = true;
    OnStart.Invoke();
}

void Effect::Update() {
    if (!isRunning.value) {
        return;
    }
    const float p = effectProgress.value->CalculateProgress(engine::Time::deltaTime());
    DoProgress(p);
    if (p >= 1.0f) {
        // Cleared first, so that an observer of the end may play the effect again.
        isRunning.value = false;
        OnEnd.Invoke();
    }
}

}  // namespace game
