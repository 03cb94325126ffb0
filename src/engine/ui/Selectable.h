#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Graphic;

// The hover / pressed / disabled look of a control: the target graphic (the first Graphic on
// the control's own object unless set) is tinted by one of these colours; a channel above 1
// brightens.
struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

// The base of the controls: interactable (also through CanvasGroups above), the press tint.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    ColorBlock colors;

    // interactable here and in every CanvasGroup above.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_.value; }

    // The graphic tinted by the state; null means the first Graphic on this object.
    void SetTargetGraphic(Graphic* graphic) { targetGraphic_.value = graphic; }
    Graphic* targetGraphic() const;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

protected:
    Selectable() = default;
    Selectable(const Selectable&) = default;

    void OnDisable() override;
    void LateUpdate() override;
    // The tint follows the pointer and the state, never the clock.
    double SecondsUntilDue() const override { return kNeverDue; }

private:
    InstanceOnly<Graphic*> targetGraphic_;
    InstanceOnly<bool> pressed_{false};
};

}  // namespace engine
