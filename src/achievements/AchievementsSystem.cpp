#include "achievements/AchievementsSystem.h"

#include "engine/core/GameObject.h"

namespace game {

void AchievementsSystem::Awake() {
    Achievements.value = gameObject()->GetComponentsInChildren<Achievement>(true);
    for (Achievement* achievement : Achievements.value) {
        achievement->Initialize();
        achievement->SetObserver(this);
    }
}

template <class Call>
void AchievementsSystem::ForEachOpen(Call&& call) {
    // Indexing, not iterators: a rule may make observers run arbitrary code.
    for (std::size_t i = 0; i < Achievements.value.size(); ++i) {
        Achievement* achievement = Achievements.value[i];
        if (!achievement->IsCompleted()) {
            call(*achievement);
        }
    }
}

void AchievementsSystem::OnBlock(const std::string& chapterName, int id) {
    ForEachOpen([&](Achievement& a) { a.OnBlock(chapterName, id); });
}

void AchievementsSystem::OnEnding(const std::string& chapter, int id, bool success) {
    ForEachOpen([&](Achievement& a) { a.OnUnqiueEnding(chapter, id, success); });
}

void AchievementsSystem::OnMinigameCompleted(const std::string& name, int id, bool skipped) {
    ForEachOpen([&](Achievement& a) { a.OnMinigameCompleted(name, id, skipped); });
}

void AchievementsSystem::ApplyStates(const std::vector<std::shared_ptr<AchievementState>>& states) {
    for (Achievement* achievement : Achievements.value) {
        for (const auto& state : states) {
            if (state && state->ID == achievement->ID) {
                achievement->ApplyState(state);
            }
        }
    }
}

Achievement* AchievementsSystem::Find(const std::string& id) const {
    for (Achievement* achievement : Achievements.value) {
        if (achievement->ID == id) {
            return achievement;
        }
    }
    return nullptr;
}

// Runs inside Reveal, after the flag is set, so listeners see the achievement as already revealed.
void AchievementsSystem::OnAchievementRevealed(Achievement& achievement) {
    OnRevealed.Invoke(achievement);
}

void AchievementsSystem::OnAchievementCompleted(Achievement& achievement) {
    OnCompleted.Invoke(achievement);
}

void AchievementsSystem::OnAchievementProgress(Achievement& achievement) {
    OnProgress.Invoke(achievement);
}

void AchievementsSystem::OnAchievementStateUpdated(Achievement& achievement) {
    OnStateChanged.Invoke(achievement);
}

}  // namespace game
