#include "achievements/Achievement.h"

#include "achievements/IAchievementObserver.h"

namespace game {

void Achievement::Initialize() {
    auto fresh = std::make_shared<AchievementState>();
    fresh->ID = ID;
    fresh->Count = Count;
    fresh->Completed = false;
    fresh->Revealed = !IsHidden;
    fresh->CustomState = InitialState;
    State.value = std::move(fresh);
}

void Achievement::ApplyState(std::shared_ptr<AchievementState> state) {
    if (!state) {
        return;
    }
    State.value = std::move(state);
    OnStateApplied();
}

void Achievement::OnBlock(const std::string&, int) {}

void Achievement::OnUnqiueEnding(const std::string&, int, bool) {}

void Achievement::OnMinigameCompleted(const std::string&, int, bool) {}

bool Achievement::IsCompleted() const {
    if (!State.value) {
        return false;
    }
    return Count > 1 ? State.value->Count == Count : State.value->Completed;
}

bool Achievement::IsRevealed() const {
    return State.value && State.value->Revealed;
}

void Achievement::Reveal() {
    if (!State.value || !IsHidden || State.value->Revealed) {
        return;
    }
    State.value->Revealed = true;
    if (observer.value != nullptr) {
        observer.value->OnAchievementRevealed(*this);
    }
}

void Achievement::Complete() {
    if (!State.value || State.value->Completed || Count > 1) {
        return;
    }
    State.value->Revealed = true;
    State.value->Completed = true;
    if (observer.value != nullptr) {
        observer.value->OnAchievementCompleted(*this);
    }
}

void Achievement::OnStateUpdated() {
    if (observer.value != nullptr) {
        observer.value->OnAchievementStateUpdated(*this);
    }
}

}  // namespace game
