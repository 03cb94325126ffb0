#include "ui/AchievementRecordUI.h"

#include "achievements/Achievement.h"
#include "app/GameApplication.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "story/StringsProject.h"
#include "ui/ChapterUI.h"
#include "ui/Localizer.h"

namespace game {

namespace {

template <class T>
T* PartAt(engine::GameObject* root, const char* path) {
    engine::GameObject* object = root->Find(path);
    return object ? object->GetComponent<T>() : nullptr;
}

constexpr int kProgressFormat = 3355;  // "{0} / {1}"

void Show(engine::Image* image, bool shown) {
    if (image && image->gameObject()->activeSelf() != shown) {
        image->gameObject()->SetActive(shown);
    }
}

}  // namespace

void AchievementRecordUI::Awake() {
    FindParts();
}

// A row may be filled before its object was ever active.
void AchievementRecordUI::FindParts() {
    if (partsFound.value) {
        return;
    }
    partsFound.value = true;
    engine::GameObject* root = gameObject();
    lockedIcon.value = PartAt<engine::Image>(root, "LockedIcon");
    revealedIcon.value = PartAt<engine::Image>(root, "RevealedIcon");
    completedIcon.value = PartAt<engine::Image>(root, "CompletedIcon");
    title.value = PartAt<Localizer>(root, "Title");
    description.value = PartAt<Localizer>(root, "Description");
    progress.value = PartAt<engine::Text>(root, "Progress");
}

void AchievementRecordUI::ApplyAchievement(const Achievement& achievement) {
    FindParts();
    const bool completed = achievement.IsCompleted();
    // Completing always reveals; a completed state read from a file counts as revealed too.
    const bool revealed = achievement.IsRevealed() || completed;
    if (title.value) {
        title.value->SetID(revealed ? achievement.Name : defaultTitle);
    }
    if (description.value) {
        description.value->SetID(revealed ? achievement.Description : defaultDescription);
    }
    for (engine::Image* image : {revealedIcon.value, completedIcon.value}) {
        if (image) {
            image->SetSprite(achievement.Icon);
        }
    }
    if (progress.value) {
        const std::optional<std::pair<int, int>> steps = achievement.Progress();
        const bool shown = steps && revealed && !completed;
        progress.value->gameObject()->SetActive(shown);
        if (shown && GameApplication::Strings)
            progress.value->SetText(ChapterUI::FormatEndings(
                GameApplication::Strings->GetById(kProgressFormat), steps->first, steps->second));
    }
    Show(lockedIcon.value, !revealed);
    Show(revealedIcon.value, revealed && !completed);
    Show(completedIcon.value, completed);
}

}  // namespace game
