#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "fx/IEffectProgress.h"

namespace game {

// A short self-running visual effect driven by the frame clock. Play() starts it; every frame
// its progress source turns the frame time into a progress value that DoProgress applies; the
// frame in which progress reaches 1 ends it.
class Effect : public engine::Component {
public:
    using OnEffectStateDelegate = engine::Event<>;
    OnEffectStateDelegate OnStart;
    OnEffectStateDelegate OnEnd;

    // Nothing while running: a second Play neither restarts nor notifies.
    void Play();
    bool IsRunning() const { return isRunning.value; }

protected:
    Effect() = default;
    Effect(const Effect& other) = default;

    virtual void DoProgress(float /*progress*/) {}
    // Made once when the object is created. The base's lasts one second.
    virtual IEffectProgress* GetProgress();

    void Awake() override;
    void Update() override;
    double SecondsUntilDue() const override { return IsRunning() ? 0.0 : engine::kNeverDue; }

    // Owns the progress source made by GetProgress when it is not the effect itself.
    engine::InstanceOnly<std::unique_ptr<IEffectProgress>> ownedProgress;

private:
    engine::InstanceOnly<IEffectProgress*> effectProgress{nullptr};
    engine::InstanceOnly<bool> isRunning{false};
};

}  // namespace game
