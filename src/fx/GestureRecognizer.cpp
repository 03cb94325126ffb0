#include "fx/GestureRecognizer.h"

#include "engine/core/Input.h"
#include "engine/platform/Device.h"

namespace game {

void GestureRecognizer::Update() {
    if (!IsEnabled) {
        return;
    }
    if (gestureInputType == GestureInputType::Unknown) {
        DetermineGestureInputType();
    }
    DoUpdate();
}

void GestureRecognizer::DetermineGestureInputType() {
    gestureInputType =
        engine::Device::IsEditor() ? GestureInputType::Mouse : GestureInputType::Touch;
}

bool GestureRecognizer::HasPointer() const {
    return gestureInputType == GestureInputType::Mouse || engine::Input::touchCount() > 0;
}

bool GestureRecognizer::Pressed() const {
    if (gestureInputType == GestureInputType::Mouse) {
        return engine::Input::GetMouseButtonDown(0);
    }
    return engine::Input::touchCount() > 0 &&
           engine::Input::GetTouch(0).phase == engine::TouchPhase::Began;
}

bool GestureRecognizer::Pressing() const {
    if (gestureInputType == GestureInputType::Mouse) {
        return engine::Input::GetMouseButton(0);
    }
    if (engine::Input::touchCount() == 0) {
        return false;
    }
    const engine::TouchPhase phase = engine::Input::GetTouch(0).phase;
    return phase == engine::TouchPhase::Stationary || phase == engine::TouchPhase::Moved;
}

bool GestureRecognizer::Released() const {
    if (gestureInputType == GestureInputType::Mouse) {
        return engine::Input::GetMouseButtonUp(0);
    }
    return engine::Input::touchCount() > 0 &&
           engine::Input::GetTouch(0).phase == engine::TouchPhase::Ended;
}

engine::Vec2 GestureRecognizer::CurrentCoordinates() const {
    if (gestureInputType == GestureInputType::Mouse) {
        return engine::Input::mousePosition();
    }
    return engine::Input::touchCount() > 0 ? engine::Input::GetTouch(0).position : engine::Vec2{};
}

}  // namespace game
