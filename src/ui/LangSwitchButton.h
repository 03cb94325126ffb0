#pragma once

#include "engine/core/Component.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace game {

// The menu's language button: labelled with the language a press switches to ("EN" while the
// language is "RU", else "RU"). Bind its press to ToggleLang().
class LangSwitchButton : public engine::ComponentOf<LangSwitchButton> {
public:
    LangSwitchButton() = default;

    void Show();
    void ToggleLang();

protected:
    void Start() override;

private:
    void FindParts();
    void UpdateLabel();

    engine::InstanceOnly<engine::Text*> label{nullptr};
    engine::InstanceOnly<engine::Animator*> buttonAnimator{nullptr};
    engine::InstanceOnly<engine::Animator*> labelAnimator{nullptr};
};

}  // namespace game
