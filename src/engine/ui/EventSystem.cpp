#include "engine/ui/EventSystem.h"

#include <cmath>

#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

struct PointerState {
    PointerEventData data;
    bool pressed = false;
    bool hasPosition = false;
    Vec2 lastPosition;
    ObjectHandle press;
    ObjectHandle drag;
    ObjectHandle selected;
    ObjectHandle hovered;
    bool hoverKnown = false;
};

PointerState& State() {
    static PointerState state;
    return state;
}

template <class T, class F>
void Execute(GameObject* target, F&& call) {
    if (!target || target->IsDestroyed() || !target->activeInHierarchy()) {
        return;
    }
    for (Component* c : target->components()) {
        if (auto* handler = c->As<T>(); handler && c->isActiveAndEnabled()) {
            call(*handler);
        }
    }
}

bool Inside(const RectTransform* rt, Vec2 point, Vec2* local) {
    if (rt->IsFlattened()) {
        return false;
    }
    Vec2 p = rt->WorldToLocal(point);
    // A transform that cannot be inverted properly may give infinite or NaN coordinates; these
    // count as a miss.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        return false;
    }
    if (local) {
        *local = p;
    }
    return rt->rect().Contains(p);
}

// Reverse drawing order: later siblings and children are on top of what came before.
Graphic* RaycastTree(GameObject* go, Vec2 point) {
    if (!go->activeInHierarchy()) {
        return nullptr;
    }
    RectTransform* rt = nullptr;
    Graphic* graphic = nullptr;
    bool blocked = false;
    go->ForEachComponent([&](Component* c) {
        if (blocked || !c->enabled()) {
            return;
        }
        if (auto* group = c->As<CanvasGroup>()) {
            blocked = !group->blocksRaycasts;
        } else if (auto* r = c->As<RectTransform>(); r && !rt) {
            rt = r;
        } else if (auto* g = c->As<Graphic>(); g && !graphic) {
            graphic = g;
        }
    });
    if (blocked) {
        return nullptr;
    }
    // Outside a mask, nothing below it is hit.
    if (rt && go->GetComponent<RectMask2D>() && go->GetComponent<RectMask2D>()->enabled() &&
        !Inside(rt, point, nullptr)) {
        return nullptr;
    }
    const std::vector<GameObject*>& children = go->activeChildren();
    for (std::size_t i = children.size(); i-- > 0;) {
        if (Graphic* hit = RaycastTree(children[i], point)) {
            return hit;
        }
    }
    if (graphic && rt && graphic->raycastTarget) {
        Vec2 local;
        if (Inside(rt, point, &local) && graphic->IsRaycastLocationValid(local)) {
            return graphic;
        }
    }
    return nullptr;
}

GameObject* HitObject(Vec2 point) {
    Graphic* g = EventSystem::Raycast(point);
    return g ? g->gameObject() : nullptr;
}

// The first touch, or the mouse and its left button.
struct PointerInput {
    Vec2 position;
    bool down = false;
    bool up = false;
};

PointerInput ReadPointer() {
    PointerInput input;
    if (Input::touchCount() > 0) {
        Touch t = Input::GetTouch(0);
        input.position = Canvas::ScreenToCanvas(t.position);
        input.down = t.phase == TouchPhase::Began;
        input.up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    } else {
        input.position = Canvas::ScreenToCanvas(Input::mousePosition());
        input.down = Input::GetMouseButtonDown(0);
        input.up = Input::GetMouseButtonUp(0);
    }
    return input;
}

void Press(PointerState& s, Vec2 position) {
    PointerEventData& data = s.data;
    GameObject* hit = HitObject(position);
    data = PointerEventData{};
    data.position = position;
    data.pressPosition = position;
    data.pointerCurrentRaycast = hit;
    data.pointerPressRaycast = hit;
    data.eligibleForClick = true;

    GameObject* downTarget = nullptr;
    GameObject* clickTarget = nullptr;
    EventSystem::GetEventHandler<IPointerDownHandler>(hit, &downTarget);
    EventSystem::GetEventHandler<IPointerClickHandler>(hit, &clickTarget);
    GameObject* pressTarget = downTarget ? downTarget : clickTarget;

    // A press anywhere else takes the keyboard focus away.
    if (GameObject* selected = s.selected.Get(); selected && selected != pressTarget) {
        s.selected.Reset();
        Execute<IDeselectHandler>(selected, [&](IDeselectHandler& h) { h.OnDeselect(data); });
    }
    Execute<IPointerDownHandler>(downTarget,
                                 [&](IPointerDownHandler& h) { h.OnPointerDown(data); });

    GameObject* dragTarget = nullptr;
    EventSystem::GetEventHandler<IDragHandler>(hit, &dragTarget);
    data.pointerPress = pressTarget;
    data.pointerDrag = dragTarget;
    s.press = pressTarget ? pressTarget->Handle() : ObjectHandle();
    s.drag = dragTarget ? dragTarget->Handle() : ObjectHandle();
    s.pressed = true;
    Execute<IInitializePotentialDragHandler>(
        dragTarget, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void Drag(PointerState& s, Vec2 position) {
    PointerEventData& data = s.data;
    GameObject* dragTarget = s.drag.Get();
    if (dragTarget && !data.dragging &&
        Distance(position, data.pressPosition) >= EventSystem::kDragThreshold) {
        data.dragging = true;
        data.eligibleForClick = false;
        Execute<IBeginDragHandler>(dragTarget, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        // The press was taken over by the drag: the pressed control lets go.
        GameObject* pressTarget = s.press.Get();
        if (pressTarget && pressTarget != dragTarget) {
            Execute<IPointerUpHandler>(pressTarget,
                                       [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            s.press.Reset();
            data.pointerPress = nullptr;
        }
    }
    if (data.dragging && (data.delta.x != 0.0f || data.delta.y != 0.0f)) {
        if (GameObject* target = s.drag.Get()) {
            Execute<IDragHandler>(target, [&](IDragHandler& h) { h.OnDrag(data); });
        }
    }
}

void Release(PointerState& s, Vec2 position) {
    PointerEventData& data = s.data;
    GameObject* hit = HitObject(position);
    data.pointerCurrentRaycast = hit;
    GameObject* pressTarget = s.press.Get();
    Execute<IPointerUpHandler>(pressTarget, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* clickTarget = nullptr;
    EventSystem::GetEventHandler<IPointerClickHandler>(hit, &clickTarget);
    if (pressTarget && pressTarget == clickTarget && data.eligibleForClick) {
        Execute<IPointerClickHandler>(pressTarget,
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (data.dragging) {
        Execute<IEndDragHandler>(s.drag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    s.pressed = false;
    s.press.Reset();
    s.drag.Reset();
    data.dragging = false;
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.pointerDrag = nullptr;
}

// The control under the mouse, found again only when the mouse moved or a button changed:
// a finger hovers over nothing.
void Hover(PointerState& s, Vec2 position, bool buttonChanged) {
    const PointerEventData& data = s.data;
    if (Input::touchCount() > 0) {
        s.hovered.Reset();
        s.hoverKnown = false;
    } else if (!s.hoverKnown || data.delta.x != 0.0f || data.delta.y != 0.0f || buttonChanged) {
        GameObject* target = nullptr;
        GameObject* hit = HitObject(position);
        if (!EventSystem::GetEventHandler<IPointerClickHandler>(hit, &target))
            EventSystem::GetEventHandler<IPointerDownHandler>(hit, &target);
        s.hovered = target ? target->Handle() : ObjectHandle();
        s.hoverKnown = true;
    }
}

void Scroll(PointerState& s, Vec2 position) {
    Vec2 wheel = Input::mouseScrollDelta();
    if (wheel.x != 0.0f || wheel.y != 0.0f) {
        GameObject* hit = HitObject(position);
        GameObject* target = nullptr;
        EventSystem::GetEventHandler<IScrollHandler>(hit, &target);
        s.data.scrollDelta = wheel;
        Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(s.data); });
        s.data.scrollDelta = {};
    }
}

}  // namespace

Graphic* EventSystem::Raycast(Vec2 canvasPoint) {
    std::vector<Canvas*> canvases = Canvas::ActiveCanvases();
    // Walked backwards so the canvas drawn last gets the first chance to be hit.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (Graphic* hit = RaycastTree((*it)->gameObject(), canvasPoint)) {
            return hit;
        }
    }
    return nullptr;
}

const PointerEventData& EventSystem::CurrentPointer() {
    return State().data;
}
bool EventSystem::IsPointerPressed() {
    return State().pressed;
}

GameObject* EventSystem::HoveredObject() {
    return State().hovered.Get();
}

GameObject* EventSystem::currentSelectedGameObject() {
    return State().selected.Get();
}
void EventSystem::SetSelectedGameObject(GameObject* object) {
    State().selected = object ? object->Handle() : ObjectHandle();
}

void EventSystem::Reset() {
    State() = PointerState();
}

void EventSystem::Process() {
    PointerState& s = State();
    PointerEventData& data = s.data;

    const PointerInput input = ReadPointer();
    const Vec2 position = input.position;
    data.delta = s.hasPosition ? position - s.lastPosition : Vec2{};
    data.position = position;
    s.lastPosition = position;
    s.hasPosition = true;
    // Handles, because a handler may destroy what it was given.
    data.pointerPress = s.press.Get();
    data.pointerDrag = s.drag.Get();

    if (input.down && !s.pressed) {
        Press(s, position);
    }
    if (s.pressed) {
        Drag(s, position);
    }
    if (input.up && s.pressed) {
        Release(s, position);
    }
    Hover(s, position, input.down || input.up);
    Scroll(s, position);
}

}  // namespace engine
