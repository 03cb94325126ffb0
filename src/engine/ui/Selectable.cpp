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
    return targetGraphic_.value ? targetGraphic_.value : GetComponent<Graphic>();
}

void Selectable::OnPointerDown(PointerEventData& /*data*/) {
    if (IsInteractable()) {
        pressed_.value = true;
    }
}

void Selectable::OnPointerUp(PointerEventData& /*data*/) {
    pressed_.value = false;
}

void Selectable::OnDisable() {
    pressed_.value = false;
    if (Graphic* g = targetGraphic()) {
        g->tint.value = colors.normalColor;
    }
}

void Selectable::LateUpdate() {
    if (Graphic* g = targetGraphic()) {
        const bool hovered = EventSystem::HoveredObject() == gameObject();
        g->tint.value = !IsInteractable() ? colors.disabledColor
                        : pressed_.value  ? colors.pressedColor
                        : hovered         ? colors.highlightedColor
                                          : colors.normalColor;
    }
}

}  // namespace engine
