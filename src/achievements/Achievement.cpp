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
    State = std::move(fresh);
}

void Achievement::ApplyState(std::shared_ptr<AchievementState> state) {
    if (!state) {
        return;
    }
    State = std::move(state);
    OnStateApplied();
}

void Achievement::OnBlock(const std::string&, int) {}

void Achievement::OnUnqiueEnding(const std::string&, int, bool) {}

void Achievement::OnMinigameCompleted(const std::string&, int, bool) {}

bool Achievement::IsCompleted() const {
    if (!State) {
        return false;
    }
    return Count > 1 ? State->Count == Count : State->Completed;
}

bool Achievement::IsRevealed() const {
    return State && State->Revealed;
}

void Achievement::Reveal() {
    if (!State || !IsHidden || State->Revealed) {
        return;
    }
    State->Revealed = true;
    if (observer != nullptr) {
        observer->OnAchievementRevealed(*this);
    }
}

void Achievement::Complete() {
    if (!State || State->Completed || Count > 1) {
        return;
    }
    State->Revealed = true;
    State->Completed = true;
    if (observer != nullptr) {
        observer->OnAchievementCompleted(*this);
    }
}

void Achievement::OnStateUpdated() {
    if (observer != nullptr) {
        observer->OnAchievementStateUpdated(*this);
    }
}

}  // namespace game
