#include "ui/DialogueUI.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Text.h"
#include "ui/DialogueAnimator.h"

namespace game {

namespace {

engine::Text* TextAt(engine::GameObject* root, const char* path) {
    engine::GameObject* object = root->Find(path);
    return object ? object->GetComponent<engine::Text>() : nullptr;
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

}  // namespace

// A copy takes no callback and no parts: it finds its own.

void DialogueUI::Awake() {
    FindParts();
    IsShown = false;
    SetShown(blockingPanel, false);
}

void DialogueUI::FindParts() {
    if (partsFound) {
        return;
    }
    partsFound = true;
    engine::GameObject* root = gameObject();
    message = TextAt(root, "Window/Message");
    header = TextAt(root, "Window/Header");
    yesButton = root->Find("Window/Buttons/Confirm");
    noButton = root->Find("Window/Buttons/Reject");
    okButton = root->Find("Window/Buttons/Close");
    blockingPanel = root->Find("BlockingPanel");
    dialogueAnimator = GetComponent<DialogueAnimator>();
    if (dialogueAnimator) {
        Subscribe(dialogueAnimator->OnAnimationEndEvent, [this] { OnAnimationEnded(); });
    }
}

void DialogueUI::ShowYesNo(const std::string& text, const std::string& caption,
                           OnClosedDelegated newCallback) {
    FindParts();
    if (message)
        message->SetText(text);
    if (header)
        header->SetText(caption);
    SetShown(yesButton, true);
    SetShown(noButton, true);
    SetShown(okButton, false);
    Open(std::move(newCallback));
}

void DialogueUI::ShowMessage(const std::string& text, const std::string& caption,
                             OnClosedDelegated newCallback) {
    FindParts();
    if (message)
        message->SetText(text);
    if (header)
        header->SetText(caption);
    SetShown(yesButton, false);
    SetShown(noButton, false);
    SetShown(okButton, true);
    Open(std::move(newCallback));
}

void DialogueUI::Open(OnClosedDelegated newCallback) {
    callback = std::move(newCallback);
    IsShown = true;
    result = DialogueResult::None;
    SetShown(blockingPanel, true);
    if (dialogueAnimator) {
        dialogueAnimator->Show();
    }
}

void DialogueUI::Yes() {
    CloseDialogue(DialogueResult::Yes);
}
void DialogueUI::No() {
    CloseDialogue(DialogueResult::No);
}
void DialogueUI::Cancel() {
    CloseDialogue(DialogueResult::Cancel);
}

void DialogueUI::CloseDialogue(DialogueResult value) {
    FindParts();
    result = value;
    if (dialogueAnimator) {
        dialogueAnimator->Hide();
    } else {
        OnAnimationEnded();
    }
}

void DialogueUI::OnAnimationEnded() {
    if (result == DialogueResult::None) {
        return;  // the show animation ended
    }
    SetShown(blockingPanel, false);
    IsShown = false;
    // The callback may open the window again, replacing callback and result.
    OnClosedDelegated closed = std::move(callback);
    callback = nullptr;
    const DialogueResult closedWith = result;
    if (closed) {
        closed(closedWith);
    }
}

void DialogueUI::FixedUpdate() {
    if (!IsShown) {
        return;
    }
    if (DialogueAnimator::BackKeyCancels(dialogueAnimator)) {
        Cancel();
        return;
    }
    // Enter answers as the window's main button does.
    const bool animating = dialogueAnimator && dialogueAnimator->IsAnimating;
    if (!animating && engine::Input::GetKeyUp(engine::Key::Return)) {
        if (okButton && okButton->activeSelf()) {
            CloseDialogue(DialogueResult::Ok);
        } else if (yesButton && yesButton->activeSelf()) {
            Yes();
        }
    }
}

}  // namespace game
