#pragma once

#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

// Overrides the sizes an object reports to layout groups. Negative values mean "not set".
class LayoutElement : public ComponentOf<LayoutElement>, public ILayoutElement {
public:
    LayoutElement() = default;
    LayoutElement(const LayoutElement&) = default;

    // Takes the object out of its parent group's children, both when sizes are summed and when
    // children are placed.
    bool ignoreLayout = false;
    float minWidthValue = -1.0f;
    float minHeightValue = -1.0f;
    float preferredWidthValue = -1.0f;
    float preferredHeightValue = -1.0f;
    float flexibleWidthValue = -1.0f;
    float flexibleHeightValue = -1.0f;
    // Higher than the default 0 that layout groups report, so a size set here wins over theirs.
    int priority = 1;

    float minWidth() const override { return minWidthValue; }
    float minHeight() const override { return minHeightValue; }
    float preferredWidth() const override { return preferredWidthValue; }
    float preferredHeight() const override { return preferredHeightValue; }
    float flexibleWidth() const override { return flexibleWidthValue; }
    float flexibleHeight() const override { return flexibleHeightValue; }
    int layoutPriority() const override { return priority; }
    std::uint64_t LayoutInputsSignature() const override {
        std::uint64_t s = MixLayoutInput(0, static_cast<std::uint64_t>(ignoreLayout));
        for (float v : {minWidthValue, minHeightValue, preferredWidthValue, preferredHeightValue,
                        flexibleWidthValue, flexibleHeightValue}) {
            s = MixLayoutInput(s, v);
        }
        return MixLayoutInput(s, static_cast<std::uint64_t>(priority));
    }
};

}  // namespace engine
