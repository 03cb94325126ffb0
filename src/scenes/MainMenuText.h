#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

// Keeps a one-line label inside its box: from its full size the font shrinks as far as the text
// needs (the bonus line's name and some chapter titles run long in Russian), checked whenever
// the text or the box changes. Never below `smallestSize`. With `wrapped`, a wrapped text's
// lines are kept within the box's height instead.
class ShrinksToFit : public engine::ComponentOf<ShrinksToFit> {
public:
    int fullSize = 0;
    int smallestSize = 22;
    bool wrapped = false;

    ShrinksToFit() = default;
    explicit ShrinksToFit(int full) : fullSize(full) {}

    void Fit();

protected:
    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }
    // Follows the text and the box, which change only in frames that run anyway.
    double SecondsUntilDue() const override { return engine::kNeverDue; }

private:
    engine::InstanceOnly<std::string> fitted;
    engine::InstanceOnly<float> fittedWidth{-1.0f};
    engine::InstanceOnly<float> fittedHeight{-1.0f};
};

}  // namespace game
