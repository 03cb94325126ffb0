#include "fx/MoveObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace game {

engine::Vec2 MoveObject::GetPosition() const {
    if (rectTransform.value) {
        return rectTransform.value->anchoredPosition();
    }
    const engine::Vec3 world = transform()->Position();
    return {world.x, world.y};
}

void MoveObject::SetPosition(engine::Vec2 position) {
    if (rectTransform.value) {
        rectTransform.value->SetAnchoredPosition(position);
    } else {
        transform()->SetPosition({position.x, position.y, 0.0f});
    }
}

void MoveObject::Move(engine::Vec2 toPoint, IMoveObserver* observer) {
    rectTransform.value = GetComponent<engine::RectTransform>();
    to.value = toPoint;
    from.value = GetPosition();
    // One move at a time: two running steps would fight over the position.
    if (running.value.IsRunning()) {
        StopCoroutine(running.value);
    }
    running.value = StartCoroutine(Run(toPoint, observer));
}

engine::Coroutine MoveObject::Run(engine::Vec2 toPoint, IMoveObserver* observer) {
    float passed = 0.0f;
    float progress = 0.0f;
    const engine::Vec2 delta = toPoint - GetPosition();
    const float distance = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    if (observer) {
        moveObserver.value = observer;
    } else {
        dummyObserver.value = std::make_unique<DummyMoveObserver>();
        moveObserver.value = dummyObserver.value.get();
    }
    isMoving.value = true;
    moveObserver.value->OnMoveStarted();
    while (true) {
        if (progress >= 1.0f) {
            Complete();
            co_return;
        }
        passed += engine::Time::deltaTime() * Speed;
        // A move of no length is done at once.
        progress = distance > 0.0f ? std::clamp(passed / distance, 0.0f, 1.0f) : 1.0f;
        SetPosition(from.value + (to.value - from.value) * progress);
        moveObserver.value->OnMoveProgress(progress);
        co_await engine::WaitForEndOfFrame{};
    }
}

void MoveObject::Complete() {
    isMoving.value = false;
    SetPosition(to.value);
    if (moveObserver.value) {
        moveObserver.value->OnMoveProgress(1.0f);
        moveObserver.value->OnMoveCompleted();
    }
}

}  // namespace game
