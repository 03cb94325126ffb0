#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "fx/IMoveObserver.h"

namespace engine {
class RectTransform;
}

namespace game {

// Glides its object in a straight line to a point at a constant speed, one step per frame, and
// reports the move to an observer. A UI object moves its anchored position; any other object
// its world position (z kept at 0).
class MoveObject : public engine::ComponentOf<MoveObject> {
public:
    MoveObject() = default;
    MoveObject(const MoveObject&) = default;

    // Position units per second.
    float Speed = 1.0f;

    // The first step runs inside the call, the next at the end of this frame, then one at the
    // end of every frame. A Move during a move redirects it from where the object is now.
    // The observer, when given, must outlive the move.
    void Move(engine::Vec2 toPoint, IMoveObserver* observer = nullptr);
    // Ends the current move at once on its target.
    void Complete();
    bool IsMoving() const { return isMoving.value; }

private:
    engine::Coroutine Run(engine::Vec2 toPoint, IMoveObserver* observer);
    engine::Vec2 GetPosition() const;
    void SetPosition(engine::Vec2 position);

    engine::InstanceOnly<bool> isMoving{false};
    engine::InstanceOnly<IMoveObserver*> moveObserver{nullptr};
    engine::InstanceOnly<std::unique_ptr<DummyMoveObserver>> dummyObserver;
    engine::InstanceOnly<engine::Vec2> from;
    engine::InstanceOnly<engine::Vec2> to;
    engine::InstanceOnly<engine::RectTransform*> rectTransform{nullptr};
    engine::InstanceOnly<engine::CoroutineHandle> running;
};

}  // namespace game
