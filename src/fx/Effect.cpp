#include "fx/Effect.h"

#include "engine/core/Time.h"
#include "fx/EffectProgressOnTime.h"

namespace game {

IEffectProgress* Effect::GetProgress() {
    ownedProgress = std::make_unique<EffectProgressOnTime>(1.0f);
    return ownedProgress.get();
}

void Effect::Awake() {
    effectProgress = GetProgress();
}

void Effect::Play() {
    if (isRunning) {
        return;
    }
    if (!effectProgress) {
        // Played before the object was first active: it is created now.
        effectProgress = GetProgress();
    }
    effectProgress->StartProgress();
    isRunning = true;
    OnStart.Invoke();
}

void Effect::Update() {
    if (!isRunning) {
        return;
    }
    const float p = effectProgress->CalculateProgress(engine::Time::deltaTime());
    DoProgress(p);
    if (p >= 1.0f) {
        // Cleared first, so that an observer of the end may play the effect again.
        isRunning = false;
        OnEnd.Invoke();
    }
}

}  // namespace game
