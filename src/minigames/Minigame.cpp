#include "minigames/Minigame.h"

#include <random>

#include "achievements/AchievementsSystem.h"
#include "app/GameApplication.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "services/GameAnalytics.h"
#include "story/StringsProject.h"
#include "ui/DialogueUI.h"

namespace game {

void Minigame::Start(const MinigameRequest& request) {
    StartRun(request);
    MinigameName = request.Tag;
}

void Minigame::Show() {
    gameObject()->SetActive(true);
    isRunning.value = true;
}

void Minigame::Hide() {
    gameObject()->SetActive(false);
    isRunning.value = false;
}

void Minigame::Win() {
    // A run skipped while its win effect played is already reported.
    if (isComplete.value) {
        return;
    }
    GameAnalytics::OnQuestMinigameCompleted(MinigameName, nodeID.value);
    if (AchievementsSystem* achievements = GameApplication::GetAchievements()) {
        achievements->OnMinigameCompleted(MinigameName, nodeID.value, false);
    }
    isComplete.value = true;
}

void Minigame::Skip() {
    if (isComplete.value) {
        return;
    }
    if (!Dialogue) {
        engine::Log::Warning("Minigame: no yes/no window to confirm the skip");
        return;
    }
    auto text = [](int id) {
        return GameApplication::Strings ? GameApplication::Strings->GetById(id) : std::string();
    };
    engine::WeakHandle<engine::Component> self = Handle();
    Dialogue->ShowYesNo(
        text(SKIP_TEXT), text(SKIP_CAPTION), [this, self](DialogueUI::DialogueResult result) {
            if (!self.Get() || result != DialogueUI::DialogueResult::Yes || isComplete.value) {
                return;
            }
            GameAnalytics::OnQuestMinigameSkipped(MinigameName, nodeID.value);
            isComplete.value = true;
        });
}

std::u16string_view Minigame::GetAlphabet() {
    const bool english =
        GameApplication::Strings && GameApplication::Strings->GetCurrentLanguage() == "EN";
    return english ? enAlphabet : ruAlphabet;
}

char16_t Minigame::GetRandomLetterFromAlphabet() {
    const std::u16string_view alphabet = GetAlphabet();
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    return alphabet[pick(engine::Device::Random())];
}

}  // namespace game
