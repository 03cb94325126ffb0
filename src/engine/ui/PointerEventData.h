#pragma once

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// One pointer (the left mouse button or the first touch) as the UI sees it. Positions are canvas
// pixels, y up: pass `position` to RectTransformUtility::ScreenPointToLocalPoint.
struct PointerEventData {
    Vec2 position;       // now
    Vec2 delta;          // since the last frame
    Vec2 pressPosition;  // where the press began
    Vec2 scrollDelta;    // wheel this frame; positive y is "up / away from the user"
    // The graphic's object under the pointer (before bubbling), null over nothing.
    GameObject* pointerCurrentRaycast = nullptr;
    GameObject* pointerPressRaycast = nullptr;
    // The objects that took the press and the drag (after bubbling).
    GameObject* pointerPress = nullptr;
    GameObject* pointerDrag = nullptr;
    bool dragging = false;
    bool eligibleForClick = false;
    // Set by a handler to stop the event from being seen as handled further (not needed often).
    bool used = false;
};

// Handler interfaces: a component implements the ones it needs. An event goes to the nearest
// object, from the one hit up through its ancestors, with an enabled component that handles it.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
// A press and release on the same handler, with no drag in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
// Sent at the press to the object that will get the drag (a scroll view stops its inertia).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
// A drag begins once the pointer has moved EventSystem::kDragThreshold canvas pixels while pressed.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& data) = 0;
};
// Sent to the selected object (an InputField) when a press lands elsewhere.
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(PointerEventData& data) = 0;
};

}  // namespace engine
