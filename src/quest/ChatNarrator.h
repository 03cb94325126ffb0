#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/StringIds.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectHandle.h"
#include "quest/Mode.h"

namespace engine {
class GameObject;
}

namespace game {

struct ChatRow;
class Minigame;
class Quest;

// Tells the engine's Announcer what the chat shows, for a player who cannot see it: each bubble
// as "Name: text" when it lands, chapter titles, ending cards, waits, puzzles' tasks, windows'
// questions and achievements, and the buttons that can be pressed now (the replies, the open
// window's buttons, the skip, the puzzle's start; the top bar's always). It sits on the chat's
// object beside the Quest and does nothing while nobody listens.
class ChatNarrator : public engine::ComponentOf<ChatNarrator> {
public:
    // String IDs of the narrator's own words.
    static constexpr std::int32_t YOU = 3970;
    static constexpr std::int32_t OFFLINE_FOR = 3971;
    static constexpr std::int32_t SETTINGS = StringIds::kSettings;
    static constexpr std::int32_t ACHIEVEMENTS = 3900;
    static constexpr std::int32_t ACHIEVEMENT_UNLOCKED = 3901;
    static constexpr std::int32_t LEAVE = 3425;
    // How many of the latest lines a resumed chat repeats.
    static constexpr int RESUMED_LINES = 3;

    ChatNarrator() = default;
    ChatNarrator(const ChatNarrator&) = default;

    // The words said for a bubble: "Name: text", "You: text", or the text of a system line
    // or an ending's card.
    static std::string Spoken(const ChatRow& row);

protected:
    void Start() override;
    void Update() override;
    // Follows the chat, which changes only in frames that run anyway.
    double SecondsUntilDue() const override { return engine::kNeverDue; }
    void OnDestroy() override;

private:
    struct Seen {
        Mode mode = Mode::Loading;
        const engine::GameObject* window = nullptr;
        const engine::Component* puzzle = nullptr;
        bool operator==(const Seen&) const = default;
    };
    // The open window over the chat, if any: the one whose buttons are the only ones to press.
    engine::GameObject* OpenWindow() const;
    engine::Component* RunningPuzzle() const;
    void Offer(const Seen& now) const;
    void SayWhatChanged(const Seen& before, const Seen& now) const;

    struct WindowRef {
        engine::ObjectHandle object;
        const bool* isShown = nullptr;  // the window's own flag, read while the object lives
    };

    engine::InstanceOnly<Quest*> quest{nullptr};
    engine::InstanceOnly<std::vector<WindowRef>> windows;
    engine::InstanceOnly<std::vector<engine::WeakHandle<Minigame>>> puzzles;
    engine::InstanceOnly<std::vector<engine::Subscription>> subscriptions;
    engine::InstanceOnly<Seen> seen;
    engine::InstanceOnly<bool> started{false};
};

}  // namespace game
