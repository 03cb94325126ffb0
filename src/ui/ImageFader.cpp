#include "ui/ImageFader.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace game {

void ImageFader::Awake() {
    image = GetComponent<engine::Image>();
}

void ImageFader::FadeIn(float time) {
    timeToEnd = initialTime = time;
    isFadingIn = true;
}

void ImageFader::FadeOut(float time) {
    timeToEnd = initialTime = time;
    isFadingIn = false;
}

void ImageFader::SetAlpha(float value) {
    if (!image) {
        return;
    }
    image->color.a = std::clamp(value, 0.0f, 1.0f);
}

void ImageFader::Update() {
    if (timeToEnd <= 0.0f) {
        return;
    }
    timeToEnd -= engine::Time::deltaTime();
    const float r = timeToEnd / initialTime;
    SetAlpha(isFadingIn ? 1.0f - r : r);
    if (timeToEnd <= 0.0f) {
        timeToEnd = 0.0f;
        SetAlpha(isFadingIn ? 1.0f : 0.0f);
        // The direction may change inside an observer (a new fade): notify for this one.
        if (isFadingIn) {
            OnFadedIn.Invoke();
        } else {
            OnFadedOut.Invoke();
        }
    }
}

}  // namespace game
