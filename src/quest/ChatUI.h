#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class MessageUI;

// Switches the chat's chrome between the main part and the bonus part, and keeps it telling who
// is there. Parts by path under its own object: "MainBackground", "BonusBackground",
// "TopPanel/MagpieAvatar", "TopPanel/MagpieName", "TopPanel/OperatorAvatar",
// "TopPanel/OperatorName"; optionally "PrintingPanel/Label" (who is typing),
// "TopPanel/Participants" (who has spoken in the chapter) with "TopPanel/StatusOnline" and
// "TopPanel/StatusOffline", which move up to make room for it.
class ChatUI : public engine::ComponentOf<ChatUI> {
public:
    ChatUI() = default;

    void SetupUI(bool bonus);

    // The typing indicator names the speaker of `sample` ("Magpie is typing") in its colour, or
    // only says "typing" for a bubble without a header (none, or a system line).
    void ShowTyping(const MessageUI* sample);
    // A speaker took part in the chat; from the second one on, the top bar lists them all.
    void AddParticipant(const MessageUI* sample);
    // A speaker left the chat: the top bar no longer lists them.
    void RemoveParticipant(const MessageUI* sample);
    // A new chapter: nobody has spoken in it yet.
    void ClearParticipants();
    const std::vector<const MessageUI*>& Participants() const { return participants.value; }
    // The name in the top bar: the contact who goes offline during a wait.
    std::string ContactName();

protected:
    void Awake() override;
    void Start() override;

private:
    void FindParts();
    void RefreshTyping();
    void RefreshParticipants();

    engine::InstanceOnly<engine::GameObject*> mainBackground{nullptr};
    engine::InstanceOnly<engine::GameObject*> bonusBackground{nullptr};
    engine::InstanceOnly<engine::GameObject*> magpieAvatar{nullptr};
    engine::InstanceOnly<engine::GameObject*> magpieName{nullptr};
    engine::InstanceOnly<engine::GameObject*> operatorAvatar{nullptr};
    engine::InstanceOnly<engine::GameObject*> operatorName{nullptr};
    engine::InstanceOnly<engine::Text*> typingLabel{nullptr};
    engine::InstanceOnly<engine::Color> typingColor;
    engine::InstanceOnly<engine::Text*> participantsLabel{nullptr};
    // The top bar's lines that move up while the participants are listed, with where they were.
    engine::InstanceOnly<std::vector<std::pair<engine::RectTransform*, engine::Vec2>>> topLines;
    engine::InstanceOnly<const MessageUI*> typing{nullptr};
    engine::InstanceOnly<std::vector<const MessageUI*>> participants;
    engine::InstanceOnly<bool> partsFound{false};
};

}  // namespace game
