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
    engine::InstanceOnly<bool> IsShown{false};

    DialogueUI() = default;

    // Texts are shown as given. Showing while open replaces the texts and the callback.
    void ShowYesNo(const std::string& text, const std::string& caption, OnClosedDelegated callback);
    void ShowMessage(const std::string& text, const std::string& caption,
                     OnClosedDelegated callback);
    void Yes();
    void No();
    void Cancel();
    void CloseDialogue(DialogueResult value);

    DialogueResult GetResult() const { return result.value; }

protected:
    void Awake() override;
    void FixedUpdate() override;
    // Answers keys only.
    double SecondsUntilDue() const override { return engine::kNeverDue; }

private:
    void FindParts();
    // Yes and No, or OK alone.
    void Open(const std::string& text, const std::string& caption, bool yesNo,
              OnClosedDelegated newCallback);
    void OnAnimationEnded();

    engine::InstanceOnly<OnClosedDelegated> callback;
    engine::InstanceOnly<engine::Text*> message{nullptr};
    engine::InstanceOnly<engine::Text*> header{nullptr};
    engine::InstanceOnly<engine::GameObject*> yesButton{nullptr};
    engine::InstanceOnly<engine::GameObject*> noButton{nullptr};
    engine::InstanceOnly<engine::GameObject*> okButton{nullptr};
    engine::InstanceOnly<engine::GameObject*> blockingPanel{nullptr};
    engine::InstanceOnly<DialogueAnimator*> dialogueAnimator{nullptr};
    engine::InstanceOnly<DialogueResult> result{DialogueResult::None};
    engine::InstanceOnly<bool> partsFound{false};
};

}  // namespace game
