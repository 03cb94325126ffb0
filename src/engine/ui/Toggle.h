#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/ui/PartRef.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;

// An on/off switch. A click flips isOn; `graphic` (by default the child "Background/Checkmark",
// or set with SetGraphic) is shown only while on.
class Toggle : public ComponentOf<Toggle, Selectable>, public IPointerClickHandler {
public:
    Toggle() : graphicRef_("Background/Checkmark") {}
    Toggle(const Toggle&) = default;

    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Notifies onValueChanged when the value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void SetGraphic(Graphic* graphic) { graphicRef_.Set(gameObject(), graphic); }
    Graphic* graphic() const { return graphicRef_.Get(gameObject()); }

    void OnPointerClick(PointerEventData& data) override;

protected:
    void OnEnable() override;

private:
    void ShowState() const;

    bool isOn_ = false;
    PartRef<Graphic> graphicRef_;
};

}  // namespace engine
