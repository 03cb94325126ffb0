#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "save/GameStatusSave.h"

namespace game {

class IAchievementObserver;

// One achievement: a rule that watches story events and moves from hidden to revealed to
// completed, telling its observer (the achievement system) about every change. The base rule
// reacts to nothing; each achievement class overrides the events it cares about.
class Achievement : public engine::ComponentOf<Achievement> {
public:
    // Settings of the scene.
    std::optional<std::string> ID;
    std::int32_t Name = 0;         // string ID of the title
    std::int32_t Description = 0;  // string ID of the description
    bool IsHidden = true;
    std::int32_t Count = 1;
    std::optional<std::string> GPGID;
    std::string InitialState;
    std::string Icon;  // image asset name
    std::int32_t OrderNumber = 0;

    // Shared with the game status record once saved states are applied, so every change here
    // is in the record at once.
    engine::InstanceOnly<std::shared_ptr<AchievementState>> State;

    Achievement() = default;
    // A copy takes the settings only: the state and the observer belong to the original.

    void Initialize();
    // Adopts `state` itself, not a copy. A null state is ignored.
    void ApplyState(std::shared_ptr<AchievementState> state);
    void SetObserver(IAchievementObserver* value) { observer.value = value; }

    virtual void OnStateApplied() {}
    virtual void OnBlock(const std::string& chapterName, int id);
    // An ending never found before; `success` marks a good ending.
    virtual void OnUnqiueEnding(const std::string& chapter, int id, bool success);
    virtual void OnMinigameCompleted(const std::string& name, int id, bool skipped);

    bool IsCompleted() const;
    bool IsRevealed() const;
    // How far towards its goal, for an achievement with steps to count: {done, goal}.
    virtual std::optional<std::pair<int, int>> Progress() const { return std::nullopt; }

protected:
    void Reveal();
    // Also marks the achievement revealed, without a revealed notification.
    void Complete();
    void OnStateUpdated();

private:
    engine::InstanceOnly<IAchievementObserver*> observer{nullptr};
};

// Gives an achievement class a copy that keeps its own type.
template <class T, class Base = Achievement>
using AchievementOf = engine::ComponentOf<T, Base>;

}  // namespace game
