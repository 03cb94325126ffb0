#pragma once

#include "engine/core/Event.h"
#include "fx/GestureRecognizer.h"

namespace game {

// A press released within tapFailThreshold of where it began is a tap.
class TapRecognizer : public GestureRecognizer {
public:
    using TapGestureDelegate = engine::Event<GestureState, engine::Vec2>;
    TapGestureDelegate OnTapGesture;
    // Shared by every tap recognizer.
    static inline float tapFailThreshold = 10.0f;

protected:
    void DoUpdate() override;

private:
    bool tapInProgress = false;
};

}  // namespace game
