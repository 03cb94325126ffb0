#include "ui/DialogueAnimator.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"

namespace game {

DialogueAnimator::DialogueAnimator() : showHash(engine::Animator::StringToHash("Show")) {}

engine::Animator* DialogueAnimator::TakeAnimator() {
    animator = GetComponent<engine::Animator>();
    return animator;
}

void DialogueAnimator::Show() {
    IsAnimating = true;
    engine::Animator* controller = TakeAnimator();
    swing = nullptr;
    if (engine::GameObject* sound = gameObject()->Find("SwingSound")) {
        swing = sound->GetComponent<engine::AudioSource>();
    }
    if (controller && controller->isActiveAndEnabled()) {
        controller->SetBool(showHash, true);
    } else {
        // Nothing would ever report the end: the window appears at once.
        OnAnimationEnd();
    }
}

void DialogueAnimator::Hide() {
    IsAnimating = true;
    engine::Animator* controller = TakeAnimator();
    if (controller && controller->isActiveAndEnabled()) {
        controller->SetBool(showHash, false);
    } else {
        OnAnimationEnd();
    }
}

void DialogueAnimator::OnAnimationEnd() {
    IsAnimating = false;
    OnAnimationEndEvent.Invoke();
}

void DialogueAnimator::OnSwingStarted() {
    if (swing && swing->gameObject()->activeInHierarchy()) {
        swing->Play();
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
    const bool animating = animator && animator->IsAnimating;
    return !animating && engine::Input::GetKey(engine::Key::Escape);
}

}  // namespace game
