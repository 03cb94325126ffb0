#pragma once

#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "ui/PrivacyPolicy.h"

namespace engine {
class GameObject;
}

namespace game {

class DialogueAnimator;

// The privacy consent window the menu shows before anything else until the player agrees once.
// Parts: "BlockingPanel" and a DialogueAnimator on the same object. Bind "Agree" to Agree(),
// "Read" to Read(), "Close" to Close(). It has no back-key handling: the player answers it.
// The builder leaves its object inactive; Show activates it.
class ConsentWindowUI : public engine::ComponentOf<ConsentWindowUI> {
public:
    engine::InstanceOnly<std::optional<PrivacyPolicy>> Policy;
    engine::InstanceOnly<bool> IsShown{false};

    ConsentWindowUI() = default;

    // Runs `callback` at once when consent was given, else once the window has closed.
    void Show(std::function<void()> callback);
    void Agree();
    void Read();
    void Close();

protected:
    void Awake() override;

private:
    void FindParts();
    void OnClosed();

    engine::InstanceOnly<std::function<void()>> closeCallback;
    engine::InstanceOnly<engine::GameObject*> blockingPanel{nullptr};
    engine::InstanceOnly<DialogueAnimator*> dialogueAnimator{nullptr};
    engine::InstanceOnly<engine::Subscription> closing;
};

}  // namespace game
