#include "engine/ui/Button.h"

namespace engine {

void Button::Press() {
    if (isActiveAndEnabled() && IsInteractable()) {
        onClick.Invoke();
    }
}

void Button::OnPointerClick(PointerEventData& /*data*/) {
    Press();
}

}  // namespace engine
