#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && gameObject() && CanvasGroup::InteractableAt(gameObject());
}

Graphic* Selectable::targetGraphic() const {
    return targetGraphic_ ? targetGraphic_.get() : GetComponent<Graphic>();
}

void Selectable::OnPointerDown(PointerEventData& /*data*/) {
    if (IsInteractable()) {
        pressed_ = true;
    }
}

void Selectable::OnPointerUp(PointerEventData& /*data*/) {
    pressed_ = false;
}

void Selectable::OnDisable() {
    pressed_ = false;
    if (Graphic* g = targetGraphic()) {
        g->tint = colors.normalColor;
    }
}

void Selectable::LateUpdate() {
    if (Graphic* g = targetGraphic()) {
        const bool hovered = EventSystem::HoveredObject() == gameObject();
        g->tint = !IsInteractable() ? colors.disabledColor
                  : *pressed_       ? colors.pressedColor
                  : hovered         ? colors.highlightedColor
                                    : colors.normalColor;
    }
}

}  // namespace engine
