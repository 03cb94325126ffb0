#pragma once

#include "fx/IEffectProgress.h"

namespace game {

// Progress as the share of a fixed duration that has passed.
class EffectProgressOnTime : public IEffectProgress {
public:
    explicit EffectProgressOnTime(float duration = 1.0f) : Duration(duration) {}

    // Must be greater than 0.
    float Duration;
    // Always within 0..Duration, so the last frame yields exactly 1 however long it was.
    float TimePassed = 0.0f;

    void StartProgress() override;
    // Holds the progress where it is: later frames leave it there until the next start. A
    // time-based effect has nothing else to restore.
    void StopProgress() override { stopped = true; }
    float CalculateProgress(float time) override;

private:
    bool stopped = false;
};

}  // namespace game
