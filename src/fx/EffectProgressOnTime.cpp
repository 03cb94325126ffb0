#include "fx/EffectProgressOnTime.h"

#include <algorithm>
#include <stdexcept>

namespace game {

void EffectProgressOnTime::StopProgress() {
    throw std::logic_error("EffectProgressOnTime::StopProgress is not implemented");
}

float EffectProgressOnTime::CalculateProgress(float time) {
    TimePassed = std::clamp(TimePassed + time, 0.0f, Duration);
    return TimePassed / Duration;
}

}  // namespace game
