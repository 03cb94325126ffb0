#include "ui/LangSwitchButton.h"

#include "app/GameApplication.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "story/StringsProject.h"

namespace game {

void LangSwitchButton::FindParts() {
    if (label) {
        return;
    }
    label = GetComponentInChildren<engine::Text>(true);
    buttonAnimator = GetComponent<engine::Animator>();
    labelAnimator = label ? label->GetComponent<engine::Animator>() : nullptr;
}

void LangSwitchButton::Start() {
    FindParts();
    UpdateLabel();
}

void LangSwitchButton::UpdateLabel() {
    FindParts();
    if (label && GameApplication::Strings) {
        label->SetText(GameApplication::Strings->GetCurrentLanguage() == "RU" ? "EN" : "RU");
    }
}

void LangSwitchButton::ToggleLang() {
    if (!GameApplication::Strings) {
        return;
    }
    const bool russian = GameApplication::Strings->GetCurrentLanguage() == "RU";
    GameApplication::Strings->SetCurrentLanguage(russian ? "EN" : "RU");
    UpdateLabel();
}

void LangSwitchButton::Show() {
    FindParts();
    if (buttonAnimator)
        buttonAnimator->SetTrigger("Show");
    if (labelAnimator)
        labelAnimator->SetTrigger("Show");
}

}  // namespace game
