#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class DialogueAnimator;

// The yes/no (or single-button message) window. Parts by path under its own object:
// "Window/Message", "Window/Header" (texts), "Window/Buttons/Confirm", "Window/Buttons/Reject",
// "Window/Buttons/Close", "BlockingPanel"; a DialogueAnimator on the same object.
// Bind Confirm to Yes(), Reject to No(), Close to CloseDialogue(DialogueResult::Ok).
class DialogueUI : public engine::ComponentOf<DialogueUI> {
public:
    enum class DialogueResult : std::int32_t { None = 0, Yes = 1, No = 2, Cancel = 3, Ok = 4 };
    using OnClosedDelegated = std::function<void(DialogueResult)>;

    // True from showing until the close animation has ended.
    bool IsShown = false;

    DialogueUI() = default;
    DialogueUI(const DialogueUI& other);
    DialogueUI& operator=(const DialogueUI&) = delete;

    // Texts are shown as given. Showing while open replaces the texts and the callback.
    void ShowYesNo(const std::string& text, const std::string& caption, OnClosedDelegated callback);
    void ShowMessage(const std::string& text, const std::string& caption,
                     OnClosedDelegated callback);
    void Yes();
    void No();
    void Cancel();
    void CloseDialogue(DialogueResult value);

    DialogueResult GetResult() const { return result; }

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    void FindParts();
    void Open(OnClosedDelegated newCallback);
    void OnAnimationEnded();

    OnClosedDelegated callback;
    engine::Text* message = nullptr;
    engine::Text* header = nullptr;
    engine::GameObject* yesButton = nullptr;
    engine::GameObject* noButton = nullptr;
    engine::GameObject* okButton = nullptr;
    engine::GameObject* blockingPanel = nullptr;
    DialogueAnimator* dialogueAnimator = nullptr;
    DialogueResult result = DialogueResult::None;
    bool partsFound = false;
};

}  // namespace game
