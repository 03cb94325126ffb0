#include "ui/WhiteSplashEffect.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace game {

void WhiteSplashEffect::FindParts() {
    if (!image)
        image = GetComponent<engine::Image>();
    if (!sound)
        sound = GetComponent<engine::AudioSource>();
}

void WhiteSplashEffect::Start() {
    FindParts();
    SetOffset(0.0f);
    if (image) {
        image->SetEnabled(false);
    }
}

void WhiteSplashEffect::SetOffset(float x) {
    if (image) {
        image->material.mainTextureOffset.x = x;
    }
}

void WhiteSplashEffect::StartForward() {
    forward = true;
    FindParts();
    SetOffset(0.0f);
    StartWipe();
}

void WhiteSplashEffect::StartBackward() {
    forward = false;
    FindParts();
    SetOffset(maxOffset);
    StartWipe();
}

void WhiteSplashEffect::StartWipe() {
    if (sound) {
        sound->Play();
    }
    timeLeft = AnimationTime;
    if (image) {
        image->SetEnabled(true);
        image->raycastTarget = true;
    }
}

void WhiteSplashEffect::Update() {
    if (timeLeft <= 0.0f) {
        return;
    }
    timeLeft = std::clamp(timeLeft - engine::Time::deltaTime(), 0.0f, AnimationTime);
    const float p = AnimationTime > 0.0f ? 1.0f - timeLeft / AnimationTime : 1.0f;
    SetOffset((forward ? p : 1.0f - p) * maxOffset);
    OnProgress.Invoke(p);
    if (timeLeft <= 0.0f && image) {
        image->raycastTarget = false;
        image->SetEnabled(false);
    }
}

}  // namespace game
