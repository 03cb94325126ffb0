#include "fx/EffectProgressOnTime.h"

#include <algorithm>

namespace game {

void EffectProgressOnTime::StartProgress() {
    TimePassed = 0.0f;
    stopped = false;
}

float EffectProgressOnTime::CalculateProgress(float time) {
    if (stopped) {
        return TimePassed / Duration;
    }
    TimePassed = std::clamp(TimePassed + time, 0.0f, Duration);
    return TimePassed / Duration;
}

}  // namespace game
