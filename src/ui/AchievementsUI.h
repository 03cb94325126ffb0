#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class GameObject;
class ScrollRect;
}  // namespace engine

namespace game {

class AchievementRecordUI;
class DialogueAnimator;

// The achievements window of both scenes: one row per configured achievement, revealed ones
// first in their OrderNumber. Parts by path: "BlockingPanel", "Window/Records/Content" (the
// rows' parent) with the first ScrollRect below the window, "Window/Buttons/Close" (bound to
// Close()); a DialogueAnimator on the same object. The back key closes it.
class AchievementsUI : public engine::ComponentOf<AchievementsUI> {
public:
    // The row template (a setting): copied once per achievement as "AchievementUI".
    const engine::GameObject* AchievementRecord = nullptr;

    engine::InstanceOnly<bool> IsShown{false};

    AchievementsUI() = default;

    void Show();
    void Close();
    void Cancel() { Close(); }
    void Hide();

    const std::vector<AchievementRecordUI*>& Records() const { return achievementsRecords.value; }

protected:
    void Awake() override;
    void FixedUpdate() override;
    // Answers keys only.
    double SecondsUntilDue() const override { return engine::kNeverDue; }

private:
    // The window may be opened before its object was ever active.
    void SetUp();
    bool Animating() const;

    engine::InstanceOnly<bool> isSetUp{false};
    engine::InstanceOnly<std::vector<AchievementRecordUI*>> achievementsRecords;
    engine::InstanceOnly<engine::GameObject*> blockingPanel{nullptr};
    engine::InstanceOnly<engine::GameObject*> recordContainer{nullptr};
    engine::InstanceOnly<engine::ScrollRect*> scroll{nullptr};
    engine::InstanceOnly<DialogueAnimator*> dialogueAnimator{nullptr};
    engine::InstanceOnly<engine::Subscription> hiding;
};

}  // namespace game
