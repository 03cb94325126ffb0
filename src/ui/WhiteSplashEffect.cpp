#include "ui/WhiteSplashEffect.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace game {

void WhiteSplashEffect::FindParts() {
    if (!image.value)
        image.value = GetComponent<engine::Image>();
    if (!sound.value)
        sound.value = GetComponent<engine::AudioSource>();
}

void WhiteSplashEffect::Start() {
    FindParts();
    SetOffset(0.0f);
    if (image.value) {
        image.value->SetEnabled(false);
    }
}

void WhiteSplashEffect::SetOffset(float x) {
    if (image.value) {
        image.value->material.mainTextureOffset.x = x;
    }
}

void WhiteSplashEffect::StartForward() {
    forward.value = true;
    FindParts();
    SetOffset(0.0f);
    StartWipe();
}

void WhiteSplashEffect::StartBackward() {
    forward.value = false;
    FindParts();
    SetOffset(maxOffset);
    StartWipe();
}

void WhiteSplashEffect::StartWipe() {
    if (sound.value) {
        sound.value->Play();
    }
    timeLeft.value = AnimationTime;
    if (image.value) {
        image.value->SetEnabled(true);
        image.value->raycastTarget = true;
    }
}

void WhiteSplashEffect::Update() {
    if (timeLeft.value <= 0.0f) {
        return;
    }
    timeLeft.value = std::clamp(timeLeft.value - engine::Time::deltaTime(), 0.0f, AnimationTime);
    const float p = AnimationTime > 0.0f ? 1.0f - timeLeft.value / AnimationTime : 1.0f;
    SetOffset((forward.value ? p : 1.0f - p) * maxOffset);
    OnProgress.Invoke(p);
    if (timeLeft.value <= 0.0f && image.value) {
        image.value->raycastTarget = false;
        image.value->SetEnabled(false);
    }
}

}  // namespace game
