#include "ui/LangSwitchButton.h"

#include "app/GameApplication.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "story/StringsProject.h"

namespace game {

void LangSwitchButton::FindParts() {
    if (label.value) {
        return;
    }
    label.value = GetComponentInChildren<engine::Text>(true);
    buttonAnimator.value = GetComponent<engine::Animator>();
    labelAnimator.value = label.value ? label.value->GetComponent<engine::Animator>() : nullptr;
}

void LangSwitchButton::Start() {
    FindParts();
    UpdateLabel();
}

void LangSwitchButton::UpdateLabel() {
    FindParts();
    if (label.value && GameApplication::Strings) {
        label.value->SetText(GameApplication::Strings->GetCurrentLanguage() == "RU" ? "EN" : "RU");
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
    if (buttonAnimator.value)
        buttonAnimator.value->SetTrigger("Show");
    if (labelAnimator.value)
        labelAnimator.value->SetTrigger("Show");
}

}  // namespace game
