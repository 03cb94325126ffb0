#pragma once

#include <array>
#include <deque>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class GameObject;
}

namespace game {

class Achievement;
class AchievementWidgetUI;

// The banner stack of the chat: at most COUNT banners show at once, one per slot, each resting
// one step further down; the rest wait their turn, oldest first.
class AchievementWidgetContainer : public engine::ComponentOf<AchievementWidgetContainer> {
public:
    static constexpr int COUNT = 3;

    // The banner template (a setting); banners are made from it as children of the container.
    const engine::GameObject* Original = nullptr;
    // Space between stacked banners, in canvas pixels.
    float Padding = 25.0f;

    AchievementWidgetContainer() = default;

    // Makes a banner for the achievement and shows it as soon as a slot is free.
    AchievementWidgetUI* Show(const Achievement& achievement);
    // Destroys every banner: waiting, showing or finished.
    void ClearAll();

    // --- read by tests --------------------------------------------------------------------------
    AchievementWidgetUI* InSlot(int slot) const {
        return pool.value[static_cast<std::size_t>(slot)];
    }
    std::size_t Waiting() const { return inputQueue.value.size(); }

protected:
    void FixedUpdate() override;
    double SecondsUntilDue() const override {
        return outputQueue.value.empty() ? engine::kNeverDue : 0.0;
    }

private:
    void ProcessQueue();
    void OnBannerCompleted(AchievementWidgetUI& banner);

    engine::InstanceOnly<std::array<AchievementWidgetUI*, COUNT>> pool;
    engine::InstanceOnly<std::array<engine::Subscription, COUNT>> slotSubscriptions;
    engine::InstanceOnly<std::deque<AchievementWidgetUI*>> inputQueue;
    engine::InstanceOnly<std::vector<AchievementWidgetUI*>> outputQueue;
};

}  // namespace game
