#pragma once

#include <string>

#include "engine/anim/IAnimationEventReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

namespace game {

// Drives a window's show and hide animation through the "Show" bool of the animator on the same
// object, and tells its observers when either animation has ended. The animation calls
// OnAnimationEnd at the end of both clips and may call OnSwingStarted where the window moves.
// A window object without an animator shows and hides at once (the end is reported in the call).
class DialogueAnimator : public engine::ComponentOf<DialogueAnimator>,
                         public engine::IAnimationEventReceiver {
public:
    using OnAnimationEndDelegate = engine::Event<>;

    OnAnimationEndDelegate OnAnimationEndEvent;
    engine::InstanceOnly<bool> IsAnimating{false};

    DialogueAnimator();

    void Show();
    void Hide();
    void OnAnimationEnd();
    void OnSwingStarted();
    // "OnAnimationEnd" and "OnSwingStarted" from the clips.
    void OnAnimationEvent(const std::string& functionName) override;

    // A shown window cancels itself when the back key is held, but never while it swings in or
    // out; `animator` may be absent (a window without animation is always settled).
    static bool BackKeyCancels(const DialogueAnimator* animator);

private:
    engine::Animator* TakeAnimator();
    static bool StillHidden(const engine::Animator& controller);

    engine::InstanceOnly<engine::Animator*> animator{nullptr};
    int showHash = 0;
    engine::InstanceOnly<engine::AudioSource*> swing{nullptr};
};

}  // namespace game
