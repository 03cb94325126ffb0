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
    appearAnimator = GetComponent<engine::Animator>();
    image = GetComponent<engine::Image>();
    if (StringsProject* strings = GameApplication::Strings.get())
        Subscribe(strings->OnLocalizationChanged, [this] { UpdateIcon(); });
    UpdateIcon();
}

void SocialGroupButton::UpdateIcon() {
    if (image) {
        image->sprite = Russian() ? RuIcon : EnIcon;
    }
}

void SocialGroupButton::OpenGroup() {
    engine::Device::OpenUrl(Russian() ? RuLink : EnLink);
}

void SocialGroupButton::Show() {
    if (!appearAnimator)
        appearAnimator = GetComponent<engine::Animator>();
    if (appearAnimator)
        appearAnimator->SetTrigger("Show");
}

}  // namespace game
