#pragma once

namespace game {

class Achievement;

// Told by an achievement about each change of its state.
class IAchievementObserver {
public:
    virtual ~IAchievementObserver() = default;
    virtual void OnAchievementRevealed(Achievement& achievement) = 0;
    virtual void OnAchievementCompleted(Achievement& achievement) = 0;
    virtual void OnAchievementProgress(Achievement& achievement) = 0;
    virtual void OnAchievementStateUpdated(Achievement& achievement) = 0;
};

}  // namespace game
