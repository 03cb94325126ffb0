#include "ui/AchievementsUI.h"

#include <algorithm>

#include "achievements/Achievement.h"
#include "achievements/AchievementsSystem.h"
#include "app/GameApplication.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ui/AchievementRecordUI.h"
#include "ui/DialogueAnimator.h"

namespace game {

namespace {

void SetShown(engine::GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) {
        object->SetActive(shown);
    }
}

// Revealed (or completed) achievements first, each group in OrderNumber; the sort is stable,
// so equal numbers keep the configuration order.
std::vector<Achievement*> InListOrder(std::vector<Achievement*> achievements) {
    auto shown = [](const Achievement* a) { return a->IsRevealed() || a->IsCompleted(); };
    std::stable_sort(achievements.begin(), achievements.end(),
                     [&](const Achievement* a, const Achievement* b) {
                         if (shown(a) != shown(b)) {
                             return shown(a);
                         }
                         return a->OrderNumber < b->OrderNumber;
                     });
    return achievements;
}

}  // namespace

void AchievementsUI::Awake() {
    SetUp();
    if (!IsShown.value) {
        SetShown(blockingPanel.value, false);
    }
}

void AchievementsUI::SetUp() {
    if (isSetUp.value) {
        return;
    }
    isSetUp.value = true;
    engine::GameObject* root = gameObject();
    blockingPanel.value = root->Find("BlockingPanel");
    recordContainer.value = root->Find("Window/Records/Content");
    if (engine::GameObject* window = root->Find("Window")) {
        scroll.value = window->GetComponentInChildren<engine::ScrollRect>(true);
    }
    dialogueAnimator.value = GetComponent<DialogueAnimator>();
    if (engine::GameObject* close = root->Find("Window/Buttons/Close")) {
        if (auto* button = close->GetComponent<engine::Button>()) {
            Subscribe(button->onClick, [this] { Close(); });
        }
    }
    AchievementsSystem* system = GameApplication::GetAchievements();
    if (!system || !recordContainer.value || !AchievementRecord) {
        return;
    }
    for (std::size_t i = 0; i < system->Achievements.value.size(); ++i) {
        engine::GameObject* row = engine::Instantiate(AchievementRecord, recordContainer.value);
        row->name = "AchievementUI";
        row->SetActive(true);
        if (auto* record = row->GetComponent<AchievementRecordUI>()) {
            achievementsRecords.value.push_back(record);
        }
    }
}

bool AchievementsUI::Animating() const {
    return dialogueAnimator.value && dialogueAnimator.value->IsAnimating.value;
}

void AchievementsUI::Show() {
    SetUp();
    hiding.value.Reset();
    SetShown(gameObject(), true);
    SetShown(blockingPanel.value, true);
    IsShown.value = true;
    if (AchievementsSystem* system = GameApplication::GetAchievements()) {
        const std::vector<Achievement*> ordered = InListOrder(system->Achievements.value);
        for (std::size_t i = 0; i < ordered.size() && i < achievementsRecords.value.size(); ++i) {
            achievementsRecords.value[i]->ApplyAchievement(*ordered[i]);
        }
    }
    if (scroll.value) {
        // The rows hang from the top of the list, so its top is position 0 whether or not the
        // window (inactive until it swings in) has been laid out yet.
        scroll.value->StopMovement();
        if (engine::RectTransform* content = scroll.value->content()) {
            content->SetAnchoredPositionY(0.0f);
        }
    }
    if (dialogueAnimator.value) {
        dialogueAnimator.value->Show();
    }
}

void AchievementsUI::Close() {
    if (!IsShown.value || Animating()) {
        return;
    }
    if (!dialogueAnimator.value) {
        Hide();
        return;
    }
    hiding.value = dialogueAnimator.value->OnAnimationEndEvent.Subscribe([this] { Hide(); });
    dialogueAnimator.value->Hide();
}

void AchievementsUI::Hide() {
    hiding.value.Reset();
    SetShown(blockingPanel.value, false);
    IsShown.value = false;
    SetShown(gameObject(), false);
}

void AchievementsUI::FixedUpdate() {
    if (IsShown.value && DialogueAnimator::BackKeyCancels(dialogueAnimator.value)) {
        Cancel();
    }
}

}  // namespace game
