#pragma once

#include "engine/core/Math.h"

namespace game {

enum class GestureState { Begin = 0, InProgress = 1, End = 2, Fail = 3 };
enum class GestureInputType { Unknown = 0, Mouse = 1, Touch = 2 };

// Turns the raw state of one pointer (the left mouse button, or the first touch) into gesture
// notifications. A plain object: its owner calls Update once per frame and observes its event.
// Positions are window pixels as the input reports them.
class GestureRecognizer {
public:
    virtual ~GestureRecognizer() = default;

    bool IsEnabled = true;

    // The per-frame step: nothing when disabled; the input is chosen at the first step.
    void Update();
    // Chooses the input again: the mouse in the desktop editor, touch elsewhere.
    void DetermineGestureInputType();

    engine::Vec2 PressPos() const { return pressPos; }
    engine::Vec2 ReleasePos() const { return releasePos; }
    GestureInputType InputType() const { return gestureInputType; }

protected:
    virtual void DoUpdate() = 0;

    bool HasPointer() const;
    bool Pressed() const;
    bool Pressing() const;
    bool Released() const;
    engine::Vec2 CurrentCoordinates() const;

    engine::Vec2 pressPos;
    engine::Vec2 releasePos;
    GestureInputType gestureInputType = GestureInputType::Unknown;
};

}  // namespace game
