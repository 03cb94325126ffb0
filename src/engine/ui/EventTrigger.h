#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

// Pointer hooks as events, for components that observe another object's drags and taps (the
// minigames' "drag event hooks"). Events are not copied with the component. While disabled it
// receives nothing and the pointer events go on to its ancestors.
class EventTrigger : public ComponentOf<EventTrigger>,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    EventTrigger() = default;
    EventTrigger(const EventTrigger&) = default;

    Event<PointerEventData&> onPointerDown;
    Event<PointerEventData&> onPointerUp;
    Event<PointerEventData&> onPointerClick;
    Event<PointerEventData&> onBeginDrag;
    Event<PointerEventData&> onDrag;
    Event<PointerEventData&> onEndDrag;

    // Drops every observer of every hook.
    void RemoveAllListeners();

    void OnPointerDown(PointerEventData& data) override { onPointerDown.Invoke(data); }
    void OnPointerUp(PointerEventData& data) override { onPointerUp.Invoke(data); }
    void OnPointerClick(PointerEventData& data) override { onPointerClick.Invoke(data); }
    void OnBeginDrag(PointerEventData& data) override { onBeginDrag.Invoke(data); }
    void OnDrag(PointerEventData& data) override { onDrag.Invoke(data); }
    void OnEndDrag(PointerEventData& data) override { onEndDrag.Invoke(data); }
};

}  // namespace engine
