#pragma once

#include "engine/core/Event.h"
#include "fx/GestureRecognizer.h"

namespace game {

// A press that travels farther than DragThreshold from where it began becomes a drag; its
// InProgress notifications carry the frame-to-frame movement.
class DragRecognizer : public GestureRecognizer {
public:
    using DragGestureDelegate = engine::Event<GestureState, engine::Vec2>;
    DragGestureDelegate OnDragGesture;
    int DragThreshold = 25;

protected:
    void DoUpdate() override;

private:
    engine::Vec2 delta;
    engine::Vec2 prevPos;
    bool dragThresholdPassed = false;
};

}  // namespace game
