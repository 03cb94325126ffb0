#pragma once

#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

// Sizes its own rectangle to the min or preferred size that the object's layout elements report
// (a Text's text, a layout group's children), per axis.
class ContentSizeFitter : public ComponentOf<ContentSizeFitter>, public ILayoutSelfController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    ContentSizeFitter() = default;
    ContentSizeFitter(const ContentSizeFitter&) = default;

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    std::uint64_t LayoutInputsSignature() const override {
        return MixLayoutInput(static_cast<std::uint64_t>(horizontalFit),
                              static_cast<std::uint64_t>(verticalFit));
    }
};

}  // namespace engine
