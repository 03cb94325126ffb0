#include "ui/AchievementWidgetUI.h"

#include <algorithm>

#include "achievements/Achievement.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/Localizer.h"

namespace game {

void AchievementWidgetUI::Awake() {
    FindParts();
}

void AchievementWidgetUI::FindParts() {
    if (partsFound.value) {
        return;
    }
    partsFound.value = true;
    engine::GameObject* root = gameObject();
    rect.value = GetComponent<engine::RectTransform>();
    if (rect.value) {
        InitialPosition.value = rect.value->anchoredPosition();
    }
    if (engine::GameObject* object = root->Find("Icon")) {
        icon.value = object->GetComponent<engine::Image>();
    }
    if (engine::GameObject* object = root->Find("Title")) {
        title.value = object->GetComponent<Localizer>();
    }
    sound.value = GetComponent<engine::AudioSource>();
    if (engine::GameObject* object = root->Find("Banner")) {
        if (auto* button = object->GetComponent<engine::Button>()) {
            Subscribe(button->onClick, [this] { Click(); });
        }
    }
}

void AchievementWidgetUI::ApplyAchievement(const Achievement& achievement) {
    FindParts();
    if (title.value) {
        title.value->SetID(achievement.Name);
    }
    if (icon.value) {
        icon.value->SetSprite(achievement.Icon);
    }
}

void AchievementWidgetUI::Show() {
    FindParts();
    appearTimeLeft.value = AppearTime;
    if (sound.value) {
        sound.value->Play();
    }
}

void AchievementWidgetUI::Click() {
    OnClicked.Invoke(*this);
}

void AchievementWidgetUI::Place(float towardsTarget) {
    if (rect.value) {
        const float t = std::clamp(towardsTarget, 0.0f, 1.0f);
        rect.value->SetAnchoredPosition(InitialPosition.value +
                                        (TargetPosition.value - InitialPosition.value) * t);
    }
}

// Three linear phases, tested in order, so one can begin in the step in which the last ended.
void AchievementWidgetUI::FixedUpdate() {
    const float dt = engine::Time::fixedDeltaTime();
    if (appearTimeLeft.value > 0.0f) {
        appearTimeLeft.value = std::clamp(appearTimeLeft.value - dt, 0.0f, AppearTime);
        Place(AppearTime > 0.0f ? 1.0f - appearTimeLeft.value / AppearTime : 1.0f);
        if (appearTimeLeft.value <= 0.0f) {
            Place(1.0f);
            visibleTimeLeft.value = VisibleTime;
        }
    }
    if (visibleTimeLeft.value > 0.0f) {
        visibleTimeLeft.value = std::clamp(visibleTimeLeft.value - dt, 0.0f, VisibleTime);
        if (visibleTimeLeft.value <= 0.0f) {
            hideTimeLeft.value = AppearTime;
        }
    }
    if (hideTimeLeft.value > 0.0f) {
        hideTimeLeft.value = std::clamp(hideTimeLeft.value - dt, 0.0f, AppearTime);
        Place(AppearTime > 0.0f ? hideTimeLeft.value / AppearTime : 0.0f);
        if (hideTimeLeft.value <= 0.0f) {
            OnCompleteAnimation.Invoke(*this);
        }
    }
}

}  // namespace game
