#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "quest/MessageList.h"
#include "quest/Mode.h"

namespace game {

class ChatUI;
class INotificationCenter;
class Quest;

// Calls the player back to the chat through the device's notifications while the window is
// minimised or not focused: once when a wait ends ("Magpie is back online"), and once for the
// first bubble that comes in while they are away, none again until they have been back. A wait
// that is running when the game is minimised is announced for the moment it will end, since a
// minimised game counts no time until it returns. Nothing is posted while the player has the
// window, or when notifications are switched off; coming back withdraws what is there.
// Sits on the chat's own object, beside the Quest, the ChatUI and above the MessageList.
class ChatNotifications : public engine::ComponentOf<ChatNotifications> {
public:
    static constexpr std::int32_t BACK_ONLINE = 3940;  // "{0} is back online"
    // How much of a bubble a notification shows.
    static constexpr std::size_t FIRST_WORDS_LENGTH = 80;

    ChatNotifications() = default;

    // The beginning of `text` up to `maxLength` characters (not bytes), cut after a whole word
    // with "…" when it goes on; a text with one long word is cut inside it.
    static std::string FirstWords(const std::string& text, std::size_t maxLength);

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

private:
    struct State {
        Mode mode = Mode::Loading;
        // A notification went out (or is due) for the wait running now.
        bool waitAnnounced = false;
        // The time a wait's notification was set for while the game was minimised.
        std::optional<std::chrono::system_clock::time_point> announcedFor;
        // Something was posted since the player left: later bubbles add nothing.
        bool awayNotified = false;
    };

    void OnModeChanged(Mode mode);
    void OnBubbleAdded(const ChatRow& row, MessageList::Placement placement);
    void PlayerReturned();
    static bool PlayerIsAway();
    INotificationCenter* Center() const;
    std::string BackOnline() const;
    std::string SpeakerOf(const ChatRow& row) const;

    engine::InstanceOnly<Quest*> quest{nullptr};
    engine::InstanceOnly<ChatUI*> chat{nullptr};
    engine::InstanceOnly<State> state;
};

}  // namespace game
