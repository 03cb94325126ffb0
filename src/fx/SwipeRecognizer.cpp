#include "fx/SwipeRecognizer.h"

#include "engine/core/Time.h"

namespace game {

void SwipeRecognizer::DoUpdate() {
    if (Pressed()) {
        pressPos = CurrentCoordinates();
        timeFromStart = 0.0f;
        swipe = {};
        velocity = {};
        OnSwipeGesture.Invoke(GestureState::Begin, engine::Vec2{}, engine::Vec2{});
    } else if (Pressing()) {
        const engine::Vec2 p = CurrentCoordinates();
        if (!swipeThresholdPassed) {
            if ((p - pressPos).Magnitude() > static_cast<float>(SwipeTreshold)) {
                swipeThresholdPassed = true;
            } else {
                return;
            }
        }
        timeFromStart += engine::Time::deltaTime();
        swipe = p - pressPos;
        if (timeFromStart > 0.0f) {
            velocity = swipe / timeFromStart;
        }
        OnSwipeGesture.Invoke(GestureState::InProgress, swipe, velocity);
    } else if (Released()) {
        releasePos = CurrentCoordinates();
        const bool far = swipe.Magnitude() >= static_cast<float>(SwipeTreshold);
        OnSwipeGesture.Invoke(far ? GestureState::End : GestureState::Fail, swipe, velocity);
        swipeThresholdPassed = false;
    }
}

}  // namespace game
