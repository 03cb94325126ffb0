#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// onClick fires on a click (press and release on the button, no drag) while interactable.
class Button : public ComponentOf<Button, Selectable>, public IPointerClickHandler {
public:
    Button() = default;
    Button(const Button&) = default;

    Event<> onClick;

    // What a click does; tools and tests call it to press the button programmatically.
    void Press();
    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace engine
