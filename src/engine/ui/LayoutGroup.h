#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class RectTransform;

// The common part of the layout groups: padding, spacing, alignment, and which of the children's
// sizes the group sets. Children are the active direct children with a RectTransform, except
// those whose LayoutElement says ignoreLayout.
//
// Along the group's axis children are placed one after another; with control of the child size
// each gets its min size, then up to its preferred size, then a share of the rest by its flexible
// size (childForceExpand makes every child at least 1 flexible). Across the axis each child gets
// the inner size, bounded by its min and (unless flexible) preferred size. A child whose size is
// not controlled keeps its size and is aligned by childAlignment inside its cell.
// The group reports padding + the children's sizes (+ spacing) as its own min/preferred sizes, so
// a ContentSizeFitter on the same object can shrink-wrap it.
class HorizontalOrVerticalLayoutGroup : public Component,
                                        public ILayoutElement,
                                        public ILayoutGroup {
public:
    RectOffset padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    RectTransform* rectTransform() const;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    float minWidth() const override { return totals_.value.min[0]; }
    float preferredWidth() const override { return totals_.value.preferred[0]; }
    float flexibleWidth() const override { return totals_.value.flexible[0]; }
    float minHeight() const override { return totals_.value.min[1]; }
    float preferredHeight() const override { return totals_.value.preferred[1]; }
    float flexibleHeight() const override { return totals_.value.flexible[1]; }
    std::uint64_t LayoutInputsSignature() const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;

private:
    struct Totals {
        float min[2] = {0, 0};
        float preferred[2] = {0, 0};
        float flexible[2] = {0, 0};
    };
    std::vector<RectTransform*> RectChildren() const;
    void CalcAlongAxis(int axis);
    void SetChildrenAlongAxis(int axis);
    void ChildSizes(RectTransform* child, int axis, float& min, float& preferred,
                    float& flexible) const;
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;

    bool vertical_;
    InstanceOnly<Totals> totals_;
};

class VerticalLayoutGroup
    : public ComponentOf<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    VerticalLayoutGroup() : ComponentOf(true) {}
    VerticalLayoutGroup(const VerticalLayoutGroup&) = default;
};

class HorizontalLayoutGroup
    : public ComponentOf<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    HorizontalLayoutGroup() : ComponentOf(false) {}
    HorizontalLayoutGroup(const HorizontalLayoutGroup&) = default;
};

}  // namespace engine
