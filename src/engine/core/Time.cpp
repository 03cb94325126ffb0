/*
 * Keeps the engine's time as integer microsecond counters in one shared static and converts to
 * seconds only when read. Each frame starts with BeginFrame, which returns the number of fixed
 * steps owed; each step is then bracketed by BeginFixedStep and EndFixedStep. Between those two,
 * deltaTime() and time() answer with fixed-step values.
 */
#include "engine/core/Time.h"

#include <cmath>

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

int Time::BeginFrame(double frameSeconds) {
    Clock& c = clock();
    const double scale = timeScale > 0.0f ? static_cast<double>(timeScale) : 0.0;
    c.frameCount += 1;
    c.unscaledDeltaUs = ToMicros(frameSeconds);
    c.deltaUs = ToMicros(frameSeconds * scale);
    c.unscaledUs += c.unscaledDeltaUs;
    c.timeUs += c.deltaUs;

    // A 0.05 s frame on an empty accumulator owes 2 steps and carries 10000; a following 0.03 s
    // frame makes 40000, so 2 more and no carry.
    c.accumulatorUs += c.deltaUs;
    std::int64_t steps = c.accumulatorUs / kFixedStepMicros;
    if (steps > kMaxFixedStepsPerFrame) {
        // A long stall (a debugger, a slow load) must not make the next frames even slower:
        // the whole steps beyond the bound are dropped, the part-step carry is kept.
        steps = kMaxFixedStepsPerFrame;
        // With 130000 accumulated, 6 steps become 5 and the remainder 10000 stays.
        c.accumulatorUs %= kFixedStepMicros;
    } else {
        c.accumulatorUs -= steps * kFixedStepMicros;
    }
    return static_cast<int>(steps);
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
