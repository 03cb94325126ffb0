#pragma once

namespace game {

// Turns elapsed frame time into an effect's progress: 0 at the start, 1 or more when finished.
class IEffectProgress {
public:
    virtual ~IEffectProgress() = default;
    virtual void StartProgress() = 0;
    // Abort and restore.
    virtual void StopProgress() = 0;
    virtual float CalculateProgress(float time) = 0;
};

}  // namespace game
