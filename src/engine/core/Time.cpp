#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

struct Clock {
    std::int64_t timeUs = 0;
    std::int64_t unscaledUs = 0;
    std::int64_t deltaUs = 0;
    std::int64_t unscaledDeltaUs = 0;
    std::int64_t fixedTimeUs = 0;
    std::int64_t accumulatorUs = 0;
    int frameCount = 0;
    bool inFixedStep = false;
};

Clock& clock() {
    static Clock c;
    return c;
}

std::int64_t ToMicros(double seconds) {
    // The negated test also catches NaN; zero, negative and infinite times become 0 too, so they
    // cannot turn the clock back.
    if (!(seconds > 0.0) || !std::isfinite(seconds)) {
        return 0;
    }
    return std::llround(seconds * 1e6);
}

}  // namespace

float Time::deltaTime() {
    const Clock& c = clock();
    return c.inFixedStep ? fixedDeltaTime() : static_cast<float>(c.deltaUs / 1e6);
}

double Time::time() {
    const Clock& c = clock();
    return (c.inFixedStep ? c.fixedTimeUs : c.timeUs) / 1e6;
}

float Time::unscaledDeltaTime() {
    return static_cast<float>(clock().unscaledDeltaUs / 1e6);
}
double Time::unscaledTime() {
    return clock().unscaledUs / 1e6;
}
double Time::fixedTime() {
    return clock().fixedTimeUs / 1e6;
}
int Time::frameCount() {
    return clock().frameCount;
}
bool Time::inFixedStep() {
    return clock().inFixedStep;
}
std::int64_t Time::TimeMicros() {
    return clock().timeUs;
}
std::int64_t Time::UnscaledTimeMicros() {
    return clock().unscaledUs;
}

int Time::BeginFrame(double frameSeconds, int maxSteps) {
    Clock& c = clock();
    const double scale = timeScale > 0.0f ? static_cast<double>(timeScale) : 0.0;
    c.frameCount += 1;
    c.unscaledDeltaUs = ToMicros(frameSeconds);
    c.deltaUs = ToMicros(frameSeconds * scale);
    c.unscaledUs += c.unscaledDeltaUs;
    c.timeUs += c.deltaUs;

    c.accumulatorUs += c.deltaUs;
    std::int64_t steps = c.accumulatorUs / kFixedStepMicros;
    maxSteps = std::max(maxSteps, kMaxFixedStepsPerFrame);
    if (steps > maxSteps) {
        // A long stall (a debugger, a slow load) must not make the next frames even slower:
        // the whole steps beyond the bound are dropped, the part-step carry is kept.
        steps = maxSteps;
        c.accumulatorUs %= kFixedStepMicros;
    } else {
        c.accumulatorUs -= steps * kFixedStepMicros;
    }
    return static_cast<int>(steps);
}

double Time::UnscaledSecondsFor(double gameSeconds) {
    if (!(gameSeconds > 0.0)) {
        return 0.0;
    }
    if (!(timeScale > 0.0f)) {
        return std::numeric_limits<double>::infinity();
    }
    return gameSeconds / static_cast<double>(timeScale);
}

double Time::UnscaledSecondsUntilFixedStep(int steps) {
    const std::int64_t owed =
        static_cast<std::int64_t>(std::max(steps, 1)) * kFixedStepMicros - clock().accumulatorUs;
    return UnscaledSecondsFor(static_cast<double>(owed) / 1e6);
}

void Time::BeginFixedStep() {
    Clock& c = clock();
    // Advanced before the step runs, so the first step sees 0.02 s, not 0.
    c.fixedTimeUs += kFixedStepMicros;
    c.inFixedStep = true;
}

void Time::EndFixedStep() {
    clock().inFixedStep = false;
}

void Time::Reset() {
    clock() = Clock{};
    // timeScale lives outside Clock and needs its own reset.
    timeScale = 1.0f;
}

}  // namespace engine
