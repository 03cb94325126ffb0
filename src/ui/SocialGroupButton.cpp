#include "ui/SocialGroupButton.h"

#include "app/GameApplication.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/ui/Image.h"
#include "story/StringsProject.h"

namespace game {

bool SocialGroupButton::Russian() {
    return GameApplication::Strings && GameApplication::Strings->GetCurrentLanguage() == "RU";
}

void SocialGroupButton::Start() {
    appearAnimator.value = GetComponent<engine::Animator>();
    image.value = GetComponent<engine::Image>();
    if (StringsProject* strings = GameApplication::Strings.get())
        Subscribe(strings->OnLocalizationChanged, [this] { UpdateIcon(); });
    UpdateIcon();
}

void SocialGroupButton::UpdateIcon() {
    if (image.value) {
        image.value->sprite = Russian() ? RuIcon : EnIcon;
    }
}

void SocialGroupButton::OpenGroup() {
    engine::Device::OpenUrl(Russian() ? RuLink : EnLink);
}

void SocialGroupButton::Show() {
    if (!appearAnimator.value)
        appearAnimator.value = GetComponent<engine::Animator>();
    if (appearAnimator.value)
        appearAnimator.value->SetTrigger("Show");
}

}  // namespace game
