#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/ui/PartRef.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

// A one-line text entry. A click focuses it; while focused, typed text (Input::textInput) is
// appended, Backspace removes the last character, Return (or a click elsewhere) ends the edit.
// The text shows in the child "Text" (with a blinking caret while focused), the child
// "Placeholder" only while the text is empty.
class InputField : public ComponentOf<InputField, Selectable>,
                   public IPointerClickHandler,
                   public IDeselectHandler {
public:
    InputField() : textRef_("Text"), placeholderRef_("Placeholder") {}
    InputField(const InputField&) = default;

    int characterLimit = 0;  // in characters; 0: none
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);

    bool isFocused() const { return focused_.value; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& data) override;
    void OnDeselect(PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // The caret blinks while the field has the keyboard.
    double SecondsUntilDue() const override { return focused_.value ? 0.0 : kNeverDue; }

private:
    void Set(std::string value, bool notify);
    void ShowText() const;

    std::string text_;
    PartRef<Text> textRef_;
    PartRef<Text> placeholderRef_;
    InstanceOnly<bool> focused_{false};
    InstanceOnly<float> caretTime_{0.0f};
};

}  // namespace engine
