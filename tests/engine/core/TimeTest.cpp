#include <gtest/gtest.h>

#include <vector>

#include "CaseName.h"
#include "engine/core/CoreTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using engine::GameObject;
using engine::Time;

namespace {

class StepCounter : public engine::ComponentOf<StepCounter> {
public:
    int steps = 0;
    std::vector<float> deltas;
    // Starts true and is combined with each step's flag, so a single step outside fixed time
    // leaves it false for good.
    bool sawFixedFlag = true;

protected:
    void FixedUpdate() override {
        ++steps;
        deltas.push_back(Time::deltaTime());
        sawFixedFlag = sawFixedFlag && Time::inFixedStep();
    }
};

struct FixedCase {
    // Used as the test's name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    std::vector<double> frames;
    // Needs one entry per frame, since the test indexes both lists together.
    std::vector<int> stepsPerFrame;
};

}  // namespace

class FixedStepTest : public coretest::EngineTest,
                      public ::testing::WithParamInterface<FixedCase> {};

TEST_P(FixedStepTest, AccumulatesFrameTimeIntoWholeSteps) {
    auto* counter = GameObject::Create("C")->AddComponent<StepCounter>();
    Tick(0.0);  // Start, no time
    const FixedCase& c = GetParam();
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
        const int before = counter->steps;
        Tick(c.frames[i]);
        EXPECT_EQ(counter->steps - before, c.stepsPerFrame[i]) << "frame " << i;
    }
    for (float d : counter->deltas) {
        EXPECT_FLOAT_EQ(d, 0.02f) << "deltaTime reports the fixed step inside FixedUpdate";
    }
    EXPECT_TRUE(counter->sawFixedFlag);
    EXPECT_FALSE(Time::inFixedStep());
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FixedStepTest,
    ::testing::Values(
        // 0.05 gives two steps and carries 0.01, which the next 0.01 completes.
        FixedCase{"TwoStepsAndACarry", {0.05, 0.01, 0.01}, {2, 1, 0}},
        FixedCase{"NoFloatDrift", {0.02, 0.02, 0.01, 0.01}, {1, 1, 0, 1}},
        FixedCase{"SixtyHertz",
                  {1 / 60.0, 1 / 60.0, 1 / 60.0, 1 / 60.0, 1 / 60.0, 1 / 60.0},
                  {0, 1, 1, 1, 1, 1}},
        // A long stall runs at most 0.1 s of steps and drops the rest, keeping the part step.
        FixedCase{"BoundedCatchUp", {0.25, 0.01, 0.0}, {5, 1, 0}},
        FixedCase{"ZeroAndNegativeFrames", {0.0, -1.0, 0.02}, {0, 0, 1}}),
    testing_names::ByName());

class ClockTest : public coretest::EngineTest {};

TEST_F(ClockTest, TimeAndFrameCountFollowTheTicks) {
    Tick(0.5);
    Time::timeScale = 0.0f;
    Tick(0.5);
    EXPECT_EQ(Time::frameCount(), 2);
    EXPECT_DOUBLE_EQ(Time::time(), 0.5) << "a zero time scale freezes game time";
    // Unscaled time ignores the scale: 0.5 + 0.5 = 1.0, and the frozen frame still counts as a
    // frame.
    EXPECT_DOUBLE_EQ(Time::unscaledTime(), 1.0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.5f);
}
