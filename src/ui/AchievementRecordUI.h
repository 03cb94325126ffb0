#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class Achievement;
class Localizer;

// One row of the achievements window. Parts by path: the images "LockedIcon", "RevealedIcon"
// and "CompletedIcon" (exactly one is shown), the Localizers of "Title" and "Description";
// optionally the Text "Progress" ("3 / 17"), shown while a revealed goal with steps is open.
class AchievementRecordUI : public engine::ComponentOf<AchievementRecordUI> {
public:
    // Shown for an achievement that is not revealed yet.
    std::int32_t defaultTitle = 3466;
    std::int32_t defaultDescription = 3467;

    AchievementRecordUI() = default;

    void ApplyAchievement(const Achievement& achievement);

protected:
    void Awake() override;

private:
    void FindParts();

    engine::InstanceOnly<bool> partsFound{false};
    engine::InstanceOnly<engine::Image*> lockedIcon{nullptr};
    engine::InstanceOnly<engine::Image*> revealedIcon{nullptr};
    engine::InstanceOnly<engine::Image*> completedIcon{nullptr};
    engine::InstanceOnly<Localizer*> title{nullptr};
    engine::InstanceOnly<Localizer*> description{nullptr};
    engine::InstanceOnly<engine::Text*> progress{nullptr};
};

}  // namespace game
