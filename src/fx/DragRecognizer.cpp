#include "fx/DragRecognizer.h"

namespace game {

void DragRecognizer::DoUpdate() {
    if (!HasPointer()) {
        return;
    }
    const engine::Vec2 p = CurrentCoordinates();
    if (Pressed()) {
        delta = {};
        pressPos = p;
        OnDragGesture.Invoke(GestureState::Begin, engine::Vec2{});
    } else if (Pressing()) {
        delta = p - prevPos;
        if (!dragThresholdPassed) {
            if ((p - pressPos).Magnitude() > static_cast<float>(DragThreshold)) {
                dragThresholdPassed = true;
            } else {
                prevPos = p;
                return;
            }
        }
        OnDragGesture.Invoke(GestureState::InProgress, delta);
    } else if (Released()) {
        releasePos = p;
        OnDragGesture.Invoke(dragThresholdPassed ? GestureState::End : GestureState::Fail, delta);
        dragThresholdPassed = false;
        delta = {};
    }
    prevPos = p;
}

}  // namespace game
