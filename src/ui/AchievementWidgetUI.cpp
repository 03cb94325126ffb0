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
    if (partsFound) {
        return;
    }
    partsFound = true;
    engine::GameObject* root = gameObject();
    rect = GetComponent<engine::RectTransform>();
    if (rect) {
        InitialPosition = rect->anchoredPosition();
    }
    if (engine::GameObject* object = root->Find("Icon")) {
        icon = object->GetComponent<engine::Image>();
    }
    if (engine::GameObject* object = root->Find("Title")) {
        title = object->GetComponent<Localizer>();
    }
    sound = GetComponent<engine::AudioSource>();
    if (engine::GameObject* object = root->Find("Banner")) {
        if (auto* button = object->GetComponent<engine::Button>()) {
            Subscribe(button->onClick, [this] { Click(); });
        }
    }
}

void AchievementWidgetUI::ApplyAchievement(const Achievement& achievement) {
    FindParts();
    if (title) {
        title->SetID(achievement.Name);
    }
    if (icon) {
        icon->SetSprite(achievement.Icon);
    }
}

void AchievementWidgetUI::Show() {
    FindParts();
    appearTimeLeft = AppearTime;
    if (sound) {
        sound->Play();
    }
}

void AchievementWidgetUI::Click() {
    OnClicked.Invoke(*this);
}

void AchievementWidgetUI::Place(float towardsTarget) {
    if (rect) {
        const float t = std::clamp(towardsTarget, 0.0f, 1.0f);
        rect->SetAnchoredPosition(*InitialPosition + (*TargetPosition - *InitialPosition) * t);
    }
}

// Three linear phases, tested in order, so one can begin in the step in which the last ended.
void AchievementWidgetUI::FixedUpdate() {
    const float dt = engine::Time::fixedDeltaTime();
    if (appearTimeLeft > 0.0f) {
        appearTimeLeft = std::clamp(appearTimeLeft - dt, 0.0f, AppearTime);
        Place(AppearTime > 0.0f ? 1.0f - appearTimeLeft / AppearTime : 1.0f);
        if (appearTimeLeft <= 0.0f) {
            Place(1.0f);
            visibleTimeLeft = VisibleTime;
        }
    }
    if (visibleTimeLeft > 0.0f) {
        visibleTimeLeft = std::clamp(visibleTimeLeft - dt, 0.0f, VisibleTime);
        if (visibleTimeLeft <= 0.0f) {
            hideTimeLeft = AppearTime;
        }
    }
    if (hideTimeLeft > 0.0f) {
        hideTimeLeft = std::clamp(hideTimeLeft - dt, 0.0f, AppearTime);
        Place(AppearTime > 0.0f ? hideTimeLeft / AppearTime : 0.0f);
        if (hideTimeLeft <= 0.0f) {
            OnCompleteAnimation.Invoke(*this);
        }
    }
}

}  // namespace game
