#include "ui/ImageFader.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace game {

void ImageFader::Awake() {
    image.value = GetComponent<engine::Image>();
}

void ImageFader::FadeIn(float time) {
    timeToEnd.value = initialTime.value = time;
    isFadingIn.value = true;
}

void ImageFader::FadeOut(float time) {
    timeToEnd.value = initialTime.value = time;
    isFadingIn.value = false;
}

void ImageFader::SetAlpha(float value) {
    if (!image.value) {
        return;
    }
    image.value->color.a = std::clamp(value, 0.0f, 1.0f);
}

void ImageFader::Update() {
    if (timeToEnd.value <= 0.0f) {
        return;
    }
    timeToEnd.value -= engine::Time::deltaTime();
    const float r = timeToEnd.value / initialTime.value;
    SetAlpha(isFadingIn.value ? 1.0f - r : r);
    if (timeToEnd.value <= 0.0f) {
        timeToEnd.value = 0.0f;
        SetAlpha(isFadingIn.value ? 1.0f : 0.0f);
        // The direction may change inside an observer (a new fade): notify for this one.
        if (isFadingIn.value) {
            OnFadedIn.Invoke();
        } else {
            OnFadedOut.Invoke();
        }
    }
}

}  // namespace game
