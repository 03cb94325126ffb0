#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx), so the two bytes C3 A9 count
// as 1.
std::size_t CountChars(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s) {
        n += (c & 0xC0) != 0x80 ? 1 : 0;
    }
    return n;
}

// Pops bytes back to and including a lead byte: for C3 A9 it drops A9, goes on, drops C3 and
// stops. Empty text stays empty.
void PopLastChar(std::string& s) {
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) {
            break;
        }
    }
}

}  // namespace

void InputField::SetText(std::string value) {
    Set(std::move(value), true);
}
void InputField::SetTextWithoutNotify(std::string value) {
    Set(std::move(value), false);
}

void InputField::Set(std::string value, bool notify) {
    // One line: line breaks are dropped.
    std::erase_if(value, [](char c) { return c == '\n' || c == '\r'; });
    if (characterLimit > 0) {
        while (CountChars(value) > static_cast<std::size_t>(characterLimit)) {
            PopLastChar(value);
        }
    }
    // Compared after trimming, so typing into a full field leaves the text as it was and raises no
    // event.
    bool changed = value != text_;
    text_ = std::move(value);
    ShowText();
    if (changed && notify) {
        onValueChanged.Invoke(text_);
    }
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    focused_.value = true;
    caretTime_.value = 0.0f;
    EventSystem::SetSelectedGameObject(gameObject());
    ShowText();
}

void InputField::DeactivateInputField() {
    if (!focused_.value) {
        return;
    }
    focused_.value = false;
    if (EventSystem::currentSelectedGameObject() == gameObject()) {
        EventSystem::SetSelectedGameObject(nullptr);
    }
    ShowText();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& /*data*/) {
    ActivateInputField();
}

void InputField::OnDeselect(PointerEventData& /*data*/) {
    DeactivateInputField();
}

void InputField::OnEnable() {
    ShowText();
}

void InputField::OnDisable() {
    if (focused_.value) {
        DeactivateInputField();
    }
}

void InputField::Update() {
    if (!focused_.value) {
        return;
    }
    caretTime_.value = caretTime_.value + Time::unscaledDeltaTime();
    std::string edited = text_;
    const std::string& typed = Input::textInput();
    if (!typed.empty()) {
        edited += typed;
    }
    if (Input::GetKeyDown(Key::Backspace)) {
        PopLastChar(edited);
    }
    if (edited != text_) {
        Set(std::move(edited), true);
        caretTime_.value = 0.0f;
    } else {
        ShowText();
    }
    if (Input::GetKeyDown(Key::Return)) {
        DeactivateInputField();
    }
}

void InputField::ShowText() const {
    if (Text* label = textRef_.Get(gameObject())) {
        label->supportRichText = false;
        const bool caretOn = focused_.value && std::fmod(caretTime_.value, 1.0f) < 0.5f;
        label->text = caretOn ? text_ + "|" : text_;
    }
    if (Text* placeholder = placeholderRef_.Get(gameObject())) {
        placeholder->SetEnabled(text_.empty() && !focused_.value);
    }
}

}  // namespace engine
