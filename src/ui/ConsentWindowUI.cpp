#include "ui/ConsentWindowUI.h"

#include "engine/core/GameObject.h"
#include "ui/DialogueAnimator.h"

namespace game {

void ConsentWindowUI::Awake() {
    FindParts();
}

// The window may be asked to show before its object was ever active (and so awoken).
void ConsentWindowUI::FindParts() {
    if (Policy.value.has_value()) {
        return;
    }
    Policy.value.emplace();
    blockingPanel.value = gameObject()->Find("BlockingPanel");
    dialogueAnimator.value = GetComponent<DialogueAnimator>();
    if (blockingPanel.value) {
        blockingPanel.value->SetActive(false);
    }
}

void ConsentWindowUI::Show(std::function<void()> callback) {
    FindParts();
    if (Policy.value->IsPrivacyPolicyAccepted) {
        if (callback) {
            callback();
        }
        return;
    }
    closeCallback.value = std::move(callback);
    IsShown.value = true;
    gameObject()->SetActive(true);
    if (blockingPanel.value) {
        blockingPanel.value->SetActive(true);
    }
    if (dialogueAnimator.value) {
        dialogueAnimator.value->Show();
    }
}

void ConsentWindowUI::Agree() {
    FindParts();
    Policy.value->Accept();
    Close();
}

void ConsentWindowUI::Read() {
    FindParts();
    Policy.value->ShowPrivacyPolicy();
}

void ConsentWindowUI::Close() {
    if (!IsShown.value || closing.value.IsSubscribed()) {
        return;  // a second press while it swings out
    }
    if (!dialogueAnimator.value) {
        OnClosed();
        return;
    }
    closing.value = dialogueAnimator.value->OnAnimationEndEvent.Subscribe([this] { OnClosed(); });
    dialogueAnimator.value->Hide();
}

void ConsentWindowUI::OnClosed() {
    closing.value.Reset();
    if (blockingPanel.value) {
        blockingPanel.value->SetActive(false);
    }
    IsShown.value = false;
    gameObject()->SetActive(false);
    std::function<void()> callback = std::move(closeCallback.value);
    closeCallback.value = nullptr;
    if (callback) {
        callback();
    }
}

}  // namespace game
