#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/ObjectHandle.h"

namespace engine {

class Button;

// The screen in words, for a player who cannot see it: what the game says as it lands (a
// bubble, a window's question, a wait) and the buttons a player can press now. The game tells
// it; a listener (the browser page, the terminal) speaks it and presses the buttons back.
// Nothing is kept or sent while no listener is set.
class Announcer {
public:
    // Answers are what the story waits for (a reply, a window's buttons, a skip); the toolbar's
    // buttons are always there.
    enum class ActionKind { Answer, Toolbar };
    struct Action {
        std::string label;
        ActionKind kind = ActionKind::Answer;
        ObjectHandle button;
        bool operator==(const Action& other) const {
            return label == other.label && kind == other.kind && button == other.button;
        }
    };

    class IListener {
    public:
        virtual ~IListener() = default;
        virtual void Said(const std::string& text) = 0;
        virtual void ActionsChanged(const std::vector<Action>& actions) = 0;
    };

    // Null: nobody listens. The listener outlives its setting.
    static void SetListener(IListener* listener);
    static bool HasListener();

    static void Say(const std::string& text);
    // Tells the listener only when the list differs from the one offered last.
    static void Offer(std::vector<Action> actions);
    static const std::vector<Action>& Actions();
    // Presses the button of the action at `index` as a click would; false when it is gone,
    // inactive or not interactable.
    static bool Press(std::size_t index);
    // A press from outside the frame (a page's button): kept until the frame runs it.
    static void RequestPress(std::size_t index);
    // Presses what was requested since the last frame; the game calls it in its frame.
    static void RunRequestedPresses();

    // The player asked for less motion: shakes and swings are left out.
    static void SetReducedMotion(bool reduced);
    static bool ReducedMotion();
};

}  // namespace engine
