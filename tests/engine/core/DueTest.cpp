// When the next frame has work: what a loop that sleeps between frames is told.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/CoreTestSupport.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using engine::GameObject;
using engine::Runtime;
using engine::Time;

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

double Due() {
    return Runtime::Instance().SecondsUntilDue();
}

// No per-frame hooks of its own: never keeps a loop awake.
class Still : public engine::ComponentOf<Still> {};

// Works in Update and says nothing about when: asked for every frame.
class Polls : public engine::ComponentOf<Polls> {
protected:
    void Update() override {}
};

// Works in FixedUpdate and answers when its next step is due.
class Answers : public engine::ComponentOf<Answers> {
public:
    double answer = engine::kNeverDue;
    double SecondsUntilDue() const override { return answer; }

protected:
    void FixedUpdate() override {}
};

class Waits : public engine::ComponentOf<Waits> {
public:
    engine::Coroutine For(float seconds) { co_await engine::WaitForSeconds{seconds}; }
    engine::Coroutine ForRealtime(float seconds) {
        co_await engine::WaitForSecondsRealtime{seconds};
    }
    engine::Coroutine ForAFrame() {
        while (true) {
            co_await engine::NextFrame{};
        }
    }
};

class DueTest : public coretest::EngineTest {};

TEST_F(DueTest, ComponentsKeepTheLoopAwakeOnlyWhileTheirWorkIsDue) {
    GameObject::Create("still")->AddComponent<Still>();
    EXPECT_EQ(Due(), 0.0) << "a component not yet started";
    Tick();
    EXPECT_EQ(Due(), kNever);

    auto* answers = GameObject::Create("answers")->AddComponent<Answers>();
    Tick();
    EXPECT_EQ(Due(), kNever);
    answers->answer = 0.25;
    EXPECT_DOUBLE_EQ(Due(), 0.25);
    answers->answer = -1.0;
    EXPECT_EQ(Due(), 0.0) << "overdue counts as now";

    answers->answer = engine::kNeverDue;
    auto* polls = GameObject::Create("polls")->AddComponent<Polls>();
    Tick();
    EXPECT_EQ(Due(), 0.0) << "per-frame work that does not say when";
    polls->gameObject()->SetActive(false);
    Tick();
    EXPECT_EQ(Due(), kNever) << "an inactive object has no work";
}

TEST_F(DueTest, CoroutinesAreDueWhenTheirWaitRunsOut) {
    auto* waits = GameObject::Create("w")->AddComponent<Waits>();
    Tick(0.0);
    waits->StartCoroutine(waits->For(2.0f));
    waits->StartCoroutine(waits->ForRealtime(3.0f));
    Tick(0.5);
    EXPECT_NEAR(Due(), 1.5, 1e-6);
    Time::timeScale = 0.5f;
    EXPECT_NEAR(Due(), 2.5, 1e-6) << "scaled time runs at half speed: the real-time wait is first";
    Time::timeScale = 0.0f;
    EXPECT_NEAR(Due(), 2.5, 1e-6) << "frozen game time never ends the scaled wait";
    Time::timeScale = 1.0f;

    waits->StartCoroutine(waits->ForAFrame());
    EXPECT_EQ(Due(), 0.0);
}

TEST_F(DueTest, AFrameAfterASleepCatchesUpInTheSameFixedSteps) {
    Tick(0.0);
    Tick(0.005);  // part of a step carried
    // The first step is 15 ms away, the fiftieth 995 ms.
    EXPECT_NEAR(Time::UnscaledSecondsUntilFixedStep(), 0.015, 1e-9);
    EXPECT_NEAR(Time::UnscaledSecondsUntilFixedStep(50), 0.995, 1e-9);
    Time::timeScale = 2.0f;
    EXPECT_NEAR(Time::UnscaledSecondsUntilFixedStep(50), 0.4975, 1e-9);
    Time::timeScale = 1.0f;

    const double fixedBefore = Time::fixedTime();
    Runtime::Instance().Tick(0.995, 55);
    EXPECT_NEAR(Time::fixedTime() - fixedBefore, 1.0, 1e-9) << "all fifty steps ran";
    Runtime::Instance().Tick(1.0);
    EXPECT_NEAR(Time::fixedTime() - fixedBefore, 1.1, 1e-9) << "an unplanned stall stays bounded";
}

}  // namespace
