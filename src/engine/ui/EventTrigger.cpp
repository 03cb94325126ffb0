/*
 * Empties the six pointer events; the component stays enabled and keeps receiving input.
 */
#include "engine/ui/EventTrigger.h"

namespace engine {

void EventTrigger::RemoveAllListeners() {
    onPointerDown.Clear();
    onPointerUp.Clear();
    onPointerClick.Clear();
    onBeginDrag.Clear();
    onDrag.Clear();
    onEndDrag.Clear();
}

}  // namespace engine
