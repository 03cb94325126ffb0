#pragma once

#include <cstdint>

namespace engine {

// The virtual clock. The frame loop advances it by exactly the frame time it is given, so tests
// and headless runs are deterministic. Times are kept in whole microseconds: 0.02 + 0.02 + 0.01
// must add up to exactly two fixed steps and a 0.01 s carry, which floats do not promise.
class Time {
public:
    // Scaled frame time; during FixedUpdate the fixed step.
    static float deltaTime();
    // Scaled time since start; during FixedUpdate the time of the fixed step.
    static double time();
    static float unscaledDeltaTime();
    static double unscaledTime();
    static float fixedDeltaTime() { return static_cast<float>(kFixedStepMicros) / 1e6f; }
    static double fixedTime();
    // Frames begun so far; 1 during the first Tick.
    static int frameCount();
    static bool inFixedStep();

    // Multiplies game time, fixed steps and WaitForSeconds; 0 freezes them. Negative counts as 0.
    static inline float timeScale = 1.0f;

    static constexpr std::int64_t kFixedStepMicros = 20000;
    // Catch-up bound: at most 0.1 s of fixed steps per frame; time beyond it is dropped.
    static constexpr int kMaxFixedStepsPerFrame = 5;

    // --- used by the frame loop and the scheduler -------------------------------------------
    static std::int64_t TimeMicros();  // scaled, frame time (not the fixed-step time)
    static std::int64_t UnscaledTimeMicros();
    // Advances the clocks by one frame and returns how many fixed steps it owes, at most
    // `maxSteps` (a loop that slept on purpose owes the whole sleep).
    static int BeginFrame(double frameSeconds, int maxSteps = kMaxFixedStepsPerFrame);
    // Unscaled seconds until `gameSeconds` of scaled time have passed; infinite while frozen.
    static double UnscaledSecondsFor(double gameSeconds);
    // Unscaled seconds until the frame that runs the `steps`-th fixed step from now.
    static double UnscaledSecondsUntilFixedStep(int steps = 1);
    static void BeginFixedStep();
    static void EndFixedStep();
    static void Reset();
};

}  // namespace engine
