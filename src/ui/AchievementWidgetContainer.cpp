#include "ui/AchievementWidgetContainer.h"

#include "achievements/Achievement.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "ui/AchievementWidgetUI.h"

namespace game {

AchievementWidgetUI* AchievementWidgetContainer::Show(const Achievement& achievement) {
    if (!Original) {
        return nullptr;
    }
    engine::GameObject* object = engine::Instantiate(Original, gameObject());
    object->name = achievement.ID.value_or("Achievement");
    // Awake records where the banner was made: its start and end point.
    object->SetActive(true);
    auto* banner = object->GetComponent<AchievementWidgetUI>();
    if (!banner) {
        engine::Destroy(object);
        return nullptr;
    }
    banner->ApplyAchievement(achievement);
    inputQueue.value.push_back(banner);
    ProcessQueue();
    return banner;
}

void AchievementWidgetContainer::ProcessQueue() {
    if (inputQueue.value.empty()) {
        return;
    }
    for (int slot = 0; slot < COUNT; ++slot) {
        auto& occupant = pool.value[static_cast<std::size_t>(slot)];
        if (occupant) {
            continue;
        }
        AchievementWidgetUI* banner = inputQueue.value.front();
        inputQueue.value.pop_front();
        occupant = banner;
        float height = 0.0f;
        if (auto* rect = banner->GetComponent<engine::RectTransform>()) {
            height = rect->size().y;
        }
        const float down = (height + Padding) * static_cast<float>(slot + 1);
        banner->TargetPosition.value = banner->InitialPosition.value - engine::Vec2{0.0f, down};
        slotSubscriptions.value[static_cast<std::size_t>(slot)] =
            banner->OnCompleteAnimation.Subscribe(
                [this](AchievementWidgetUI& done) { OnBannerCompleted(done); });
        banner->Show();
        return;
    }
}

void AchievementWidgetContainer::OnBannerCompleted(AchievementWidgetUI& banner) {
    for (int slot = 0; slot < COUNT; ++slot) {
        if (pool.value[static_cast<std::size_t>(slot)] == &banner) {
            pool.value[static_cast<std::size_t>(slot)] = nullptr;
            slotSubscriptions.value[static_cast<std::size_t>(slot)].Reset();
        }
    }
    ProcessQueue();
    outputQueue.value.push_back(&banner);
}

void AchievementWidgetContainer::FixedUpdate() {
    for (AchievementWidgetUI* banner : outputQueue.value) {
        engine::Destroy(banner->gameObject());
    }
    outputQueue.value.clear();
}

void AchievementWidgetContainer::ClearAll() {
    for (AchievementWidgetUI* banner : inputQueue.value) {
        engine::Destroy(banner->gameObject());
    }
    inputQueue.value.clear();
    for (AchievementWidgetUI* banner : outputQueue.value) {
        engine::Destroy(banner->gameObject());
    }
    outputQueue.value.clear();
    for (int slot = 0; slot < COUNT; ++slot) {
        auto& occupant = pool.value[static_cast<std::size_t>(slot)];
        if (occupant) {
            engine::Destroy(occupant->gameObject());
            occupant = nullptr;
            slotSubscriptions.value[static_cast<std::size_t>(slot)].Reset();
        }
    }
}

}  // namespace game
