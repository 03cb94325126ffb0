#pragma once

#include "engine/core/Event.h"
#include "fx/GestureRecognizer.h"

namespace game {

// A press that travels farther than SwipeTreshold becomes a swipe; its notifications carry the
// displacement from the press point and that displacement over the time since recognition.
class SwipeRecognizer : public GestureRecognizer {
public:
    using SwipeGestureDelegate = engine::Event<GestureState, engine::Vec2, engine::Vec2>;
    SwipeGestureDelegate OnSwipeGesture;
    int SwipeTreshold = 50;

protected:
    void DoUpdate() override;

private:
    engine::Vec2 swipe;
    engine::Vec2 velocity;
    bool swipeThresholdPassed = false;
    float timeFromStart = 0.0f;
};

}  // namespace game
