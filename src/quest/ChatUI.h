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
    ChatUI(const ChatUI& other);
    ChatUI& operator=(const ChatUI&) = delete;

    void SetupUI(bool bonus);

protected:
    void Awake() override;

private:
    void FindParts();

    engine::GameObject* mainBackground = nullptr;
    engine::GameObject* bonusBackground = nullptr;
    engine::GameObject* magpieAvatar = nullptr;
    engine::GameObject* magpieName = nullptr;
    engine::GameObject* operatorAvatar = nullptr;
    engine::GameObject* operatorName = nullptr;
    bool partsFound = false;
};

}  // namespace game
