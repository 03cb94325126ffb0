#include "engine/core/Input.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/core/Time.h"

namespace engine {

namespace {

constexpr int kButtons = 3;
// Sized from Key::Other, which has to stay the last enumerator: it is 9 now, so there are 10
// slots.
constexpr int kKeys = static_cast<int>(Key::Other) + 1;

struct InputState {
    std::array<bool, kButtons> held{};
    std::array<bool, kButtons> down{};
    std::array<bool, kButtons> up{};
    Vec2 mouse;
    Vec2 wheel;
    std::array<bool, kKeys> keyHeld{};
    std::array<bool, kKeys> keyDown{};
    std::array<bool, kKeys> keyUp{};
    // The same edges for fixed-step readers: kept until a fixed step has run, because a frame
    // at 60 Hz or more often has no fixed step at all.
    std::array<bool, kButtons> fixedDown{};
    std::array<bool, kButtons> fixedUp{};
    std::array<bool, kKeys> fixedKeyDown{};
    std::array<bool, kKeys> fixedKeyUp{};
    std::string text;
    std::vector<Touch> touches;
    // Where each touch was at the end of the last frame, for deltaPosition.
    std::vector<Vec2> lastPositions;
    // A finger that went down and up within one frame: it reports Began for this frame and its
    // end in the next, so that a reader that presses on Began sees the tap at all.
    std::vector<std::optional<TouchPhase>> pendingEnds;
};

InputState& state() {
    static InputState s;
    return s;
}

bool ValidButton(int button) {
    return button >= 0 && button < kButtons;
}
int KeyIndex(Key key) {
    return static_cast<int>(key);
}

}  // namespace

bool Input::GetMouseButton(int button) {
    return ValidButton(button) && state().held[button];
}
bool Input::GetMouseButtonDown(int button) {
    const InputState& s = state();
    return ValidButton(button) && (Time::inFixedStep() ? s.fixedDown : s.down)[button];
}
bool Input::GetMouseButtonUp(int button) {
    const InputState& s = state();
    return ValidButton(button) && (Time::inFixedStep() ? s.fixedUp : s.up)[button];
}
Vec2 Input::mousePosition() {
    return state().mouse;
}
Vec2 Input::mouseScrollDelta() {
    return state().wheel;
}

int Input::touchCount() {
    return static_cast<int>(state().touches.size());
}

Touch Input::GetTouch(int index) {
    const auto& touches = state().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        return Touch{};
    }
    return touches[static_cast<std::size_t>(index)];
}

bool Input::GetKey(Key key) {
    return state().keyHeld[KeyIndex(key)];
}
bool Input::GetKeyDown(Key key) {
    const InputState& s = state();
    return (Time::inFixedStep() ? s.fixedKeyDown : s.keyDown)[KeyIndex(key)];
}
bool Input::GetKeyUp(Key key) {
    const InputState& s = state();
    return (Time::inFixedStep() ? s.fixedKeyUp : s.keyUp)[KeyIndex(key)];
}
const std::string& Input::textInput() {
    return state().text;
}

void Input::FeedMouseButton(int button, bool pressed) {
    if (!ValidButton(button)) {
        return;
    }
    InputState& s = state();
    if (pressed && !s.held[button]) {
        s.down[button] = s.fixedDown[button] = true;
    } else if (!pressed && s.held[button]) {
        s.up[button] = s.fixedUp[button] = true;
    }
    s.held[button] = pressed;
}

void Input::FeedMousePosition(Vec2 position) {
    state().mouse = position;
}
void Input::FeedMouseWheel(Vec2 delta) {
    // Several events in a frame add up: (0, 1) and then (0, 2) read as (0, 3).
    state().wheel += delta;
}

void Input::FeedKey(Key key, bool pressed) {
    InputState& s = state();
    const int k = KeyIndex(key);
    // Key repeat arrives as more presses while held: not a new edge.
    if (pressed && !s.keyHeld[k]) {
        s.keyDown[k] = s.fixedKeyDown[k] = true;
    } else if (!pressed && s.keyHeld[k]) {
        s.keyUp[k] = s.fixedKeyUp[k] = true;
    }
    s.keyHeld[k] = pressed;
}

void Input::FeedText(const std::string& utf8) {
    state().text += utf8;
}

void Input::FeedTouch(int fingerId, TouchPhase phase, Vec2 position) {
    InputState& s = state();
    auto it = std::find_if(s.touches.begin(), s.touches.end(),
                           [fingerId](const Touch& t) { return t.fingerId == fingerId; });
    if (it == s.touches.end()) {
        if (phase != TouchPhase::Began) {
            return;  // a finger we never saw go down
        }
        s.touches.push_back(Touch{fingerId, position, {}, TouchPhase::Began});
        s.lastPositions.push_back(position);
        s.pendingEnds.emplace_back();
        return;
    }
    const std::size_t i = static_cast<std::size_t>(it - s.touches.begin());
    if (s.pendingEnds[i]) {
        return;  // already lifted this frame; its end is reported in the next one
    }
    it->position = position;
    it->deltaPosition = position - s.lastPositions[i];
    const bool ends = phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
    // A finger that went down this frame still reports Began until the frame ends.
    if (it->phase == TouchPhase::Began) {
        if (ends) {
            s.pendingEnds[i] = phase;
        }
    } else if (phase != TouchPhase::Began) {
        it->phase = phase;
    }
}

void Input::EndFrame() {
    InputState& s = state();
    s.down.fill(false);
    s.up.fill(false);
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.text.clear();
    s.wheel = {};
    for (std::size_t i = 0; i < s.touches.size();) {
        Touch& t = s.touches[i];
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            const auto at = static_cast<std::ptrdiff_t>(i);
            s.touches.erase(s.touches.begin() + at);
            s.lastPositions.erase(s.lastPositions.begin() + at);
            s.pendingEnds.erase(s.pendingEnds.begin() + at);
            continue;
        }
        t.phase = s.pendingEnds[i].value_or(TouchPhase::Stationary);
        s.pendingEnds[i].reset();
        t.deltaPosition = {};
        s.lastPositions[i] = t.position;
        ++i;
    }
}

void Input::EndFixedStep() {
    InputState& s = state();
    s.fixedDown.fill(false);
    s.fixedUp.fill(false);
    s.fixedKeyDown.fill(false);
    s.fixedKeyUp.fill(false);
}

void Input::Reset() {
    // Unlike EndFrame, this also drops held buttons and keys, the mouse position and touches still
    // down.
    state() = InputState{};
}

}  // namespace engine
