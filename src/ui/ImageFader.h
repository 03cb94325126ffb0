#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Image;
}

namespace game {

// Fades a full-screen image to opaque (FadeIn: the screen turns black) or to transparent
// (FadeOut) over a given time, driven by the frame clock, and tells its observers when done.
// A fade does not activate the image's object: callers show it first when it may be hidden.
class ImageFader : public engine::ComponentOf<ImageFader> {
public:
    using OnFadeStateChangeDelegate = engine::Event<>;

    OnFadeStateChangeDelegate OnFadedOut;
    OnFadeStateChangeDelegate OnFadedIn;

    ImageFader() = default;

    // A time of 0 or less leaves the fader idle.
    void FadeIn(float time);
    void FadeOut(float time);
    // Clamped to 0..1; red, green and blue are kept. Nothing without an image.
    void SetAlpha(float value);

    bool IsFading() const { return timeToEnd.value > 0.0f; }
    bool IsFadingIn() const { return isFadingIn.value; }
    engine::Image* GetImage() const { return image.value; }

protected:
    void Awake() override;
    void Update() override;
    double SecondsUntilDue() const override { return IsFading() ? 0.0 : engine::kNeverDue; }

private:
    engine::InstanceOnly<engine::Image*> image{nullptr};
    engine::InstanceOnly<float> timeToEnd{0.0f};
    engine::InstanceOnly<float> initialTime{0.0f};
    engine::InstanceOnly<bool> isFadingIn{false};
};

}  // namespace game
