#include "ui/DialogueUI.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Text.h"
#include "ui/DialogueAnimator.h"

namespace game {

namespace {

// Gives null for a missing path as well as for an object without a text; the show methods test for
// it before writing.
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
    IsShown.value = false;
    SetShown(blockingPanel.value, false);
}

void DialogueUI::FindParts() {
    if (partsFound.value) {
        return;
    }
    partsFound.value = true;
    engine::GameObject* root = gameObject();
    message.value = TextAt(root, "Window/Message");
    header.value = TextAt(root, "Window/Header");
    yesButton.value = root->Find("Window/Buttons/Confirm");
    noButton.value = root->Find("Window/Buttons/Reject");
    okButton.value = root->Find("Window/Buttons/Close");
    blockingPanel.value = root->Find("BlockingPanel");
    dialogueAnimator.value = GetComponent<DialogueAnimator>();
    if (dialogueAnimator.value) {
        Subscribe(dialogueAnimator.value->OnAnimationEndEvent, [this] { OnAnimationEnded(); });
    }
}

void DialogueUI::ShowYesNo(const std::string& text, const std::string& caption,
                           OnClosedDelegated newCallback) {
    Open(text, caption, true, std::move(newCallback));
}

void DialogueUI::ShowMessage(const std::string& text, const std::string& caption,
                             OnClosedDelegated newCallback) {
    Open(text, caption, false, std::move(newCallback));
}

void DialogueUI::Open(const std::string& text, const std::string& caption, bool yesNo,
                      OnClosedDelegated newCallback) {
    FindParts();
    if (message.value)
        message.value->SetText(text);
    if (header.value)
        header.value->SetText(caption);
    SetShown(yesButton.value, yesNo);
    SetShown(noButton.value, yesNo);
    SetShown(okButton.value, !yesNo);
    callback.value = std::move(newCallback);
    IsShown.value = true;
    result.value = DialogueResult::None;
    SetShown(blockingPanel.value, true);
    if (dialogueAnimator.value) {
        dialogueAnimator.value->Show();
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
    result.value = value;
    if (dialogueAnimator.value) {
        dialogueAnimator.value->Hide();
    } else {
        OnAnimationEnded();
    }
}

void DialogueUI::OnAnimationEnded() {
    if (result.value == DialogueResult::None) {
        return;  // the show animation ended
    }
    SetShown(blockingPanel.value, false);
    IsShown.value = false;
    // The callback may open the window again, replacing callback and result.
    OnClosedDelegated closed = std::move(callback.value);
    callback.value = nullptr;
    const DialogueResult closedWith = result.value;
    if (closed) {
        closed(closedWith);
    }
}

void DialogueUI::FixedUpdate() {
    if (!IsShown.value) {
        return;
    }
    if (DialogueAnimator::BackKeyCancels(dialogueAnimator.value)) {
        Cancel();
        return;
    }
    // Enter answers as the window's main button does.
    const bool animating = dialogueAnimator.value && dialogueAnimator.value->IsAnimating.value;
    if (!animating && engine::Input::GetKeyUp(engine::Key::Return)) {
        if (okButton.value && okButton.value->activeSelf()) {
            CloseDialogue(DialogueResult::Ok);
        } else if (yesButton.value && yesButton.value->activeSelf()) {
            Yes();
        }
    }
}

}  // namespace game
