#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::uint64_t HorizontalOrVerticalLayoutGroup::LayoutInputsSignature() const {
    std::uint64_t s = 0;
    for (float v : {padding.left, padding.right, padding.top, padding.bottom, spacing}) {
        s = MixLayoutInput(s, v);
    }
    s = MixLayoutInput(s, static_cast<std::uint64_t>(childAlignment));
    for (bool flag :
         {childControlWidth, childControlHeight, childForceExpandWidth, childForceExpandHeight}) {
        s = MixLayoutInput(s, static_cast<std::uint64_t>(flag));
    }
    return s;
}

namespace {

Axis AxisOf(int axis) {
    return axis == 0 ? Axis::Horizontal : Axis::Vertical;
}

}  // namespace

RectTransform* HorizontalOrVerticalLayoutGroup::rectTransform() const {
    return GetComponent<RectTransform>();
}

// The order of this list is the order in which children are placed.
std::vector<RectTransform*> HorizontalOrVerticalLayoutGroup::RectChildren() const {
    std::vector<RectTransform*> list;
    const GameObject* go = gameObject();
    for (GameObject* child : go->activeChildren()) {
        if (!child->activeInHierarchy()) {
            continue;
        }
        auto* rt = child->GetComponent<RectTransform>();
        if (rt && !LayoutUtility::IgnoresLayout(rt)) {
            list.push_back(rt);
        }
    }
    return list;
}

// A child whose size is not controlled reports its current sizeDelta as both min and preferred, so
// the totals reserve just that much. Force expand still applies to it: its cell can grow while the
// child keeps its size.
void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, float& min,
                                                 float& preferred, float& flexible) const {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    if (!control) {
        min = Component2(child->sizeDelta(), AxisOf(axis));
        preferred = min;
        flexible = 0.0f;
    } else {
        min = LayoutUtility::GetMinSize(child, AxisOf(axis));
        preferred = LayoutUtility::GetPreferredSize(child, AxisOf(axis));
        flexible = LayoutUtility::GetFlexibleSize(child, AxisOf(axis));
    }
    if (expand) {
        flexible = std::max(flexible, 1.0f);
    }
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis) {
    const float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0.0f;
    const bool alongOtherAxis = vertical_ != (axis == 1);
    std::vector<RectTransform*> children = RectChildren();
    for (RectTransform* child : children) {
        float min = 0, preferred = 0, flexible = 0;
        ChildSizes(child, axis, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    totals_.value.min[axis] = totalMin;
    totals_.value.preferred[axis] = totalPreferred;
    totals_.value.flexible[axis] = totalFlexible;
}

float HorizontalOrVerticalLayoutGroup::StartOffset(int axis,
                                                   float requiredSpaceWithoutPadding) const {
    const float required =
        requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    const float available = Component2(rectTransform()->rect().size(), AxisOf(axis));
    const float surplus = available - required;
    const float alignment =
        axis == 0 ? HorizontalFraction(childAlignment) : FromTopFraction(childAlignment);
    return (axis == 0 ? padding.left : padding.top) + surplus * alignment;
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
    RectTransform* self = rectTransform();
    if (!self) {
        return;
    }
    const float size = Component2(self->rect().size(), AxisOf(axis));
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const float alignment =
        axis == 0 ? HorizontalFraction(childAlignment) : FromTopFraction(childAlignment);
    const bool alongOtherAxis = vertical_ != (axis == 1);
    const float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
    const Edge edge = axis == 0 ? Edge::Left : Edge::Top;
    const float innerSize = size - combinedPadding;
    std::vector<RectTransform*> children = RectChildren();

    auto place = [&](RectTransform* child, float pos, float childSize, float ownSize) {
        if (control) {
            child->SetInsetAndSizeFromParentEdge(edge, pos, childSize);
        } else {
            float offsetInCell = (childSize - ownSize) * alignment;
            child->SetInsetAndSizeFromParentEdge(edge, pos + offsetInCell, ownSize);
        }
    };

    if (alongOtherAxis) {
        for (RectTransform* child : children) {
            float min = 0, preferred = 0, flexible = 0;
            ChildSizes(child, axis, min, preferred, flexible);
            float required =
                std::clamp(innerSize, min, std::max(min, flexible > 0 ? size : preferred));
            float start = StartOffset(axis, required);
            place(child, start, required, Component2(child->sizeDelta(), AxisOf(axis)));
        }
        return;
    }

    float pos = axis == 0 ? padding.left : padding.top;
    float flexibleMultiplier = 0.0f;
    const float totalMin = totals_.value.min[axis];
    const float totalPreferred = totals_.value.preferred[axis];
    const float totalFlexible = totals_.value.flexible[axis];
    const float surplus = size - totalPreferred;
    if (surplus > 0.0f) {
        if (totalFlexible == 0.0f) {
            pos = StartOffset(axis, totalPreferred - combinedPadding);
        } else if (totalFlexible > 0.0f) {
            flexibleMultiplier = surplus / totalFlexible;
        }
    }
    float minMaxLerp = 0.0f;
    if (totalMin != totalPreferred) {
        minMaxLerp = Clamp01((size - totalMin) / (totalPreferred - totalMin));
    }
    for (RectTransform* child : children) {
        float min = 0, preferred = 0, flexible = 0;
        ChildSizes(child, axis, min, preferred, flexible);
        float childSize = LerpUnclamped(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
        place(child, pos, childSize, Component2(child->sizeDelta(), AxisOf(axis)));
        pos += childSize + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    CalcAlongAxis(0);
}
void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1);
}
void HorizontalOrVerticalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0);
}
void HorizontalOrVerticalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1);
}

}  // namespace engine
