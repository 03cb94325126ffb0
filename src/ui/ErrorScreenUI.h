#pragma once

#include "engine/core/Component.h"

namespace game {

// The screen shown when the story content cannot be loaded: there is nothing to go back to,
// so the back key and the button quit.
class ErrorScreenUI : public engine::ComponentOf<ErrorScreenUI> {
public:
    void Quit();

protected:
    void Update() override;
    // Answers keys only.
    double SecondsUntilDue() const override { return engine::kNeverDue; }
};

}  // namespace game
