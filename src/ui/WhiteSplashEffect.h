#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class AudioSource;
class Image;
}  // namespace engine

namespace game {

// A full-screen wipe: a white band scrolled across the screen by the image's texture offset,
// with a sound, reporting its progress every frame. The band covers the screen around the
// middle of a wipe, where the menu changes its look. It swallows touches while it runs.
class WhiteSplashEffect : public engine::ComponentOf<WhiteSplashEffect> {
public:
    using OnAnimationProgressDelegate = engine::Event<float>;

    float AnimationTime = 1.0f;
    float maxOffset = 0.8f;
    OnAnimationProgressDelegate OnProgress;

    WhiteSplashEffect() = default;

    void StartForward();
    void StartBackward();

    bool IsRunning() const { return timeLeft.value > 0.0f; }

protected:
    void Start() override;
    void Update() override;
    double SecondsUntilDue() const override { return IsRunning() ? 0.0 : engine::kNeverDue; }

private:
    void FindParts();
    void StartWipe();
    void SetOffset(float x);

    engine::InstanceOnly<engine::Image*> image{nullptr};
    engine::InstanceOnly<engine::AudioSource*> sound{nullptr};
    engine::InstanceOnly<float> timeLeft{0.0f};
    engine::InstanceOnly<bool> forward{true};
};

}  // namespace game
