#include "fx/NegativeShakingEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Announcer.h"
#include "engine/ui/RectTransform.h"
#include "fx/EffectProgressOnTime.h"

namespace game {

void NegativeShakingEffect::Start() {
    rectTransform.value = GetComponent<engine::RectTransform>();
    if (rectTransform.value) {
        startPosition.value = rectTransform.value->anchoredPosition().x;
    }
}

IEffectProgress* NegativeShakingEffect::GetProgress() {
    ownedProgress.value = std::make_unique<EffectProgressOnTime>(Duration);
    return ownedProgress.value.get();
}

void NegativeShakingEffect::DoProgress(float p) {
    if (!rectTransform.value) {
        return;
    }
    // Less motion: the wrong answer reads in its colours alone.
    if (engine::Announcer::ReducedMotion()) {
        engine::Vec2 still = rectTransform.value->anchoredPosition();
        still.x = startPosition.value;
        rectTransform.value->SetAnchoredPosition(still);
        return;
    }
    const float amplitude =
        StartAmplitude + std::clamp(p, 0.0f, 1.0f) * (EndAmplitude - StartAmplitude);
    // 2 pi in single precision, as the swing count is defined over it.
    const float x =
        startPosition.value + amplitude * std::sin(static_cast<float>(Frequency) * 6.2831855f * p);
    engine::Vec2 position = rectTransform.value->anchoredPosition();
    position.x = x;
    rectTransform.value->SetAnchoredPosition(position);
}

}  // namespace game
