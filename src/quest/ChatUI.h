#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

// Switches the chat's chrome between the main part and the bonus part. Parts by path under its
// own object: "MainBackground", "BonusBackground", "TopPanel/MagpieAvatar",
// "TopPanel/MagpieName", "TopPanel/OperatorAvatar", "TopPanel/OperatorName".
class ChatUI : public engine::ComponentOf<ChatUI> {
public:
    ChatUI() = default;

    void SetupUI(bool bonus);

protected:
    void Awake() override;

private:
    void FindParts();

    engine::InstanceOnly<engine::GameObject*> mainBackground{nullptr};
    engine::InstanceOnly<engine::GameObject*> bonusBackground{nullptr};
    engine::InstanceOnly<engine::GameObject*> magpieAvatar{nullptr};
    engine::InstanceOnly<engine::GameObject*> magpieName{nullptr};
    engine::InstanceOnly<engine::GameObject*> operatorAvatar{nullptr};
    engine::InstanceOnly<engine::GameObject*> operatorName{nullptr};
    engine::InstanceOnly<bool> partsFound{false};
};

}  // namespace game
