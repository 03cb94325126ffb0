#include "ui/DialogueAnimator.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"

namespace game {

DialogueAnimator::DialogueAnimator() : showHash(engine::Animator::StringToHash("Show")) {}

engine::Animator* DialogueAnimator::TakeAnimator() {
    animator.value = GetComponent<engine::Animator>();
    return animator.value;
}

void DialogueAnimator::Show() {
    IsAnimating.value = true;
    engine::Animator* controller = TakeAnimator();
    swing.value = nullptr;
    if (engine::GameObject* sound = gameObject()->Find("SwingSound")) {
        swing.value = sound->GetComponent<engine::AudioSource>();
    }
    if (controller && controller->isActiveAndEnabled()) {
        controller->SetBool(showHash, true);
    } else {
        // Nothing would ever report the end: the window appears at once.
        OnAnimationEnd();
    }
}

void DialogueAnimator::Hide() {
    IsAnimating.value = true;
    engine::Animator* controller = TakeAnimator();
    if (controller && controller->isActiveAndEnabled() && !StillHidden(*controller)) {
        controller->SetBool(showHash, false);
    } else {
        if (controller) {
            controller->SetBool(showHash, false);
        }
        OnAnimationEnd();
    }
}

// Hidden in the frame it was shown: the animator has not yet taken up "Show", so turning it back
// off plays no clip and nothing would ever report the end.
bool DialogueAnimator::StillHidden(const engine::Animator& controller) {
    return !controller.IsInTransition() &&
           controller.GetCurrentAnimatorStateInfo().IsName("Hidden");
}

void DialogueAnimator::OnAnimationEnd() {
    IsAnimating.value = false;
    OnAnimationEndEvent.Invoke();
}

void DialogueAnimator::OnSwingStarted() {
    if (swing.value && swing.value->gameObject()->activeInHierarchy()) {
        swing.value->Play();
    }
}

void DialogueAnimator::OnAnimationEvent(const std::string& functionName) {
    if (functionName == "OnAnimationEnd") {
        OnAnimationEnd();
    } else if (functionName == "OnSwingStarted") {
        OnSwingStarted();
    }
}

bool DialogueAnimator::BackKeyCancels(const DialogueAnimator* animator) {
    const bool animating = animator && animator->IsAnimating.value;
    return !animating && engine::Input::GetKey(engine::Key::Escape);
}

}  // namespace game
