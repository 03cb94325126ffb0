#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {
class AudioSource;
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class Achievement;
class Localizer;

// One pop-up banner for a completed achievement: it slides from where it was made to
// TargetPosition, stays VisibleTime seconds, slides back and reports the end. Parts by path: the
// image "Icon", the Localizer "Title", the button "Banner" (bound to Click()); the first
// AudioSource on its object plays when it starts.
class AchievementWidgetUI : public engine::ComponentOf<AchievementWidgetUI> {
public:
    using BannerDelegate = engine::Event<AchievementWidgetUI&>;

    // Settings of the template, in seconds: the slide (in and out alike) and the pause between.
    float AppearTime = 0.35f;
    float VisibleTime = 3.0f;

    engine::InstanceOnly<engine::Vec2> TargetPosition;
    // Its anchored position when it was made: where it starts and ends.
    engine::InstanceOnly<engine::Vec2> InitialPosition;

    BannerDelegate OnClicked;
    BannerDelegate OnCompleteAnimation;

    AchievementWidgetUI() = default;

    void ApplyAchievement(const Achievement& achievement);
    void Show();
    void Click();

protected:
    void Awake() override;
    void FixedUpdate() override;
    double SecondsUntilDue() const override {
        return appearTimeLeft.value > 0.0f || visibleTimeLeft.value > 0.0f ||
                       hideTimeLeft.value > 0.0f
                   ? 0.0
                   : engine::kNeverDue;
    }

private:
    void FindParts();
    void Place(float towardsTarget);

    engine::InstanceOnly<bool> partsFound{false};
    engine::InstanceOnly<engine::RectTransform*> rect{nullptr};
    engine::InstanceOnly<engine::Image*> icon{nullptr};
    engine::InstanceOnly<Localizer*> title{nullptr};
    engine::InstanceOnly<engine::AudioSource*> sound{nullptr};
    engine::InstanceOnly<float> appearTimeLeft{0.0f};
    engine::InstanceOnly<float> visibleTimeLeft{0.0f};
    engine::InstanceOnly<float> hideTimeLeft{0.0f};
};

}  // namespace game
