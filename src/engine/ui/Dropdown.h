#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/ObjectHandle.h"
#include "engine/ui/PartRef.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;
class Text;
struct Rect;

// A closed control showing the chosen option in its caption (the child "Label", a Text). A click
// opens a list of the options under the canvas, on top of everything, with a full-screen blocker
// behind it; picking an option sets the value and closes the list, a tap outside just closes it.
class Dropdown : public ComponentOf<Dropdown, Selectable>, public IPointerClickHandler {
public:
    Dropdown() : captionRef_("Label") {}
    Dropdown(const Dropdown&) = default;

    std::vector<std::string> options;
    Event<int> onValueChanged;

    // The look of the opened list.
    float itemHeight = 72.0f;
    float listCornerRadius = 18.0f;
    Color listColor = Color::FromHex("#1E2C3A");
    Color itemTextColor = Color::FromHex("#E6EDF3");
    Color selectedItemColor = Color::FromHex("#2B5278");
    int itemFontSize = 28;

    int value() const { return value_; }
    // Clamped to the options; notifies when it changes.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    // Shows the chosen option in the caption (after changing `options`).
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_.value); }
    // The opened list's object (its children "Item 0", "Item 1"... are the option buttons).
    GameObject* ListObject() const { return list_.value.Get(); }

    void OnPointerClick(PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static constexpr float kListMargin =
        16.0f;  // canvas pixels the opened list keeps from the edges

    void FitListWidth(RectTransform* panelRect, const std::vector<Text*>& labels, const Rect& below,
                      float top) const;

    int value_ = 0;
    PartRef<Text> captionRef_;
    InstanceOnly<ObjectHandle> list_;
};

}  // namespace engine
