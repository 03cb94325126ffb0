#include "ui/ConsentWindowUI.h"

#include "engine/core/GameObject.h"
#include "ui/DialogueAnimator.h"

namespace game {

void ConsentWindowUI::Awake() {
    FindParts();
}

// The window may be asked to show before its object was ever active (and so awoken).
void ConsentWindowUI::FindParts() {
    if (Policy->has_value()) {
        return;
    }
    Policy->emplace();
    blockingPanel = gameObject()->Find("BlockingPanel");
    dialogueAnimator = GetComponent<DialogueAnimator>();
    if (blockingPanel) {
        blockingPanel->SetActive(false);
    }
}

void ConsentWindowUI::Show(std::function<void()> callback) {
    FindParts();
    if ((*Policy)->IsPrivacyPolicyAccepted) {
        if (callback) {
            callback();
        }
        return;
    }
    closeCallback = std::move(callback);
    IsShown = true;
    gameObject()->SetActive(true);
    if (blockingPanel) {
        blockingPanel->SetActive(true);
    }
    if (dialogueAnimator) {
        dialogueAnimator->Show();
    }
}

void ConsentWindowUI::Agree() {
    FindParts();
    (*Policy)->Accept();
    Close();
}

void ConsentWindowUI::Read() {
    FindParts();
    (*Policy)->ShowPrivacyPolicy();
}

void ConsentWindowUI::Close() {
    if (!IsShown || closing->IsSubscribed()) {
        return;  // a second press while it swings out
    }
    if (!dialogueAnimator) {
        OnClosed();
        return;
    }
    closing = dialogueAnimator->OnAnimationEndEvent.Subscribe([this] { OnClosed(); });
    dialogueAnimator->Hide();
}

void ConsentWindowUI::OnClosed() {
    closing->Reset();
    if (blockingPanel) {
        blockingPanel->SetActive(false);
    }
    IsShown = false;
    gameObject()->SetActive(false);
    std::function<void()> callback = std::move(closeCallback.value);
    closeCallback = nullptr;
    if (callback) {
        callback();
    }
}

}  // namespace game
