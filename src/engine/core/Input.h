#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class Key { Escape, S, Space, Return, Backspace, Left, Right, Up, Down, Num1, Num2, Other };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;       // window pixels, y down
    Vec2 deltaPosition;  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

// The input state of the current frame. Positions are in window pixels with the origin at the
// top-left corner and y pointing DOWN; the UI canvas converts them to its own space.
// The backend (or a test) feeds events before a frame; the frame loop clears the per-frame edges
// (down/up, typed text, wheel, ended touches) when the frame ends. Read during FixedUpdate, the
// button and key edges are those since the last fixed step instead, so a press in a frame
// without a fixed step still reaches the next one.
class Input {
public:
    // Buttons: 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    // Wheel movement this frame; positive y scrolls up (away from the user).
    static Vec2 mouseScrollDelta();

    static int touchCount();
    // The i-th touch in the order the fingers went down; a default touch when out of range.
    static Touch GetTouch(int index);

    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    // UTF-8 text typed this frame.
    static const std::string& textInput();

    // --- fed by the backend and by tests ------------------------------------------------------
    static void FeedMouseButton(int button, bool pressed);
    static void FeedMousePosition(Vec2 position);
    static void FeedMouseWheel(Vec2 delta);
    static void FeedKey(Key key, bool pressed);
    static void FeedText(const std::string& utf8);
    // Began adds a finger, Moved updates it, Ended/Canceled report it for one frame. A finger
    // that goes down and up within one frame reports Began, then its end in the next frame.
    static void FeedTouch(int fingerId, TouchPhase phase, Vec2 position);

    // Clears the edges at the end of a frame / of a fixed step: the frame loop calls them.
    static void EndFrame();
    static void EndFixedStep();
    static void Reset();
};

}  // namespace engine
