#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

void Fit(RectTransform* rt, ContentSizeFitter::FitMode mode, Axis axis) {
    if (!rt || mode == ContentSizeFitter::FitMode::Unconstrained) {
        return;
    }
    float size = mode == ContentSizeFitter::FitMode::MinSize
                     ? LayoutUtility::GetMinSize(rt, axis)
                     : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(axis, size);
}

}  // namespace

void ContentSizeFitter::SetLayoutHorizontal() {
    Fit(GetComponent<RectTransform>(), horizontalFit, Axis::Horizontal);
}

void ContentSizeFitter::SetLayoutVertical() {
    Fit(GetComponent<RectTransform>(), verticalFit, Axis::Vertical);
}

}  // namespace engine
