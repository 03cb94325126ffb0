#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::SetIsOn(bool value) {
    if (value == isOn_) {
        return;
    }
    isOn_ = value;
    // Updated before the event so that listeners find the graphic already in the new state.
    ShowState();
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn_ = value;
    ShowState();
}

void Toggle::OnPointerClick(PointerEventData& /*data*/) {
    if (isActiveAndEnabled() && IsInteractable()) {
        SetIsOn(!isOn_);
    }
}

void Toggle::OnEnable() {
    ShowState();
}

void Toggle::ShowState() const {
    if (Graphic* g = graphic()) {
        g->SetEnabled(isOn_);
    }
}

}  // namespace engine
