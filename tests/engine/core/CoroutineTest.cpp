#include <gtest/gtest.h>

#include <stdexcept>

#include "CaseName.h"
#include "engine/core/CoreTestSupport.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

using engine::Coroutine;
using engine::GameObject;
using Journal = std::vector<std::string>;

namespace {

// Tells when the frame of a coroutine is torn down.
struct FrameWitness {
    // Points to a flag in the test, which must outlive the coroutine frame because the destructor
    // writes to it.
    bool* destroyed;
    ~FrameWitness() { *destroyed = true; }
};

// The frame hooks stay quiet while log is null, but Note does not check it, so a test must set log
// before it starts Steps.
class Runner : public engine::ComponentOf<Runner> {
public:
    Journal* log = nullptr;
    void Note(const std::string& line) { log->push_back(line); }

    // Passes through the three kinds of wait in turn. Nested begins at once, inside the
    // end-of-frame phase, and Steps goes on in the same phase in which Nested finishes.
    Coroutine Steps() {
        Note("begin");
        co_await engine::NextFrame{};
        Note("after next frame");
        co_await engine::WaitForEndOfFrame{};
        Note("end of frame");
        co_await Nested();
        Note("after nested");
    }
    Coroutine Nested() {
        Note("nested");
        co_await engine::NextFrame{};
        Note("nested resumed");
    }
    Coroutine Forever(bool* destroyed, int* resumes) {
        // Lives in the coroutine's frame. The loop has no exit, so the flag is set only when the
        // frame itself is destroyed.
        FrameWitness witness{destroyed};
        for (;;) {
            co_await engine::NextFrame{};
            ++*resumes;
        }
    }
    Coroutine Seconds(float s, double* doneAt) {
        co_await engine::WaitForSeconds{s};
        *doneAt = engine::Time::time();
    }
    Coroutine Realtime(float s, double* doneAt) {
        co_await engine::WaitForSecondsRealtime{s};
        *doneAt = engine::Time::unscaledTime();
    }
    Coroutine DestroyMyselfAndGoOn(int* reached) {
        // Destruction is deferred, so the body keeps running and the first increment still
        // happens. The one after the wait must never be reached.
        engine::Destroy(gameObject());
        ++*reached;  // still runs on to its next wait
        co_await engine::NextFrame{};
        ++*reached;
    }
    Coroutine Throws() {
        // Waits first, so the exception is thrown from a Tick and not from StartCoroutine.
        co_await engine::NextFrame{};
        throw std::runtime_error("boom");
    }

protected:
    void Update() override {
        if (log) {
            log->push_back("Update");
        }
    }
    void LateUpdate() override {
        if (log) {
            log->push_back("LateUpdate");
        }
    }
};

}  // namespace

class CoroutineTest : public coretest::EngineTest {
protected:
    void SetUp() override {
        // The base resets the runtime, so it has to run before the runner and the render hook are
        // set up.
        EngineTest::SetUp();
        runner = GameObject::Create("R")->AddComponent<Runner>();
        engine::Runtime::Instance().SetRenderHook([this] { log.push_back("render"); });
    }
    Journal log;
    Runner* runner = nullptr;
};

TEST_F(CoroutineTest, RunsAtOnceThenResumesInItsPhasesOfTheFrame) {
    runner->log = &log;
    auto handle = runner->StartCoroutine(runner->Steps());
    EXPECT_EQ(log, (Journal{"begin"})) << "runs synchronously to its first wait";
    EXPECT_TRUE(handle.IsRunning());
    Tick();
    Tick();
    Tick();
    // The first frame resumes after Update, then again after render, where Nested starts. The
    // second frame resumes Nested after Update and finishes both. The third shows that only the
    // plain hooks remain.
    EXPECT_EQ(
        log, (Journal{"begin", "Update", "after next frame", "LateUpdate", "render", "end of frame",
                      "nested",  //
                      "Update", "nested resumed", "after nested", "LateUpdate", "render", "Update",
                      "LateUpdate", "render"}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(CoroutineTest, WaitForSecondsCountsScaledTimeOnTheVirtualClock) {
    double doneAt = -1, realAt = -1;
    runner->StartCoroutine(runner->Seconds(1.0f, &doneAt));
    runner->StartCoroutine(runner->Realtime(1.0f, &realAt));
    // 0.25 has an exact binary form, so the sums carry no rounding error and the end times can be
    // compared exactly.
    for (int i = 0; i < 3; ++i) {
        Tick(0.25);
    }
    EXPECT_EQ(doneAt, -1) << "0.75 s is not yet 1 s";
    Tick(0.25);
    EXPECT_DOUBLE_EQ(doneAt, 1.0);
    EXPECT_DOUBLE_EQ(realAt, 1.0);

    engine::Time::timeScale = 0.5f;
    doneAt = realAt = -1;
    runner->StartCoroutine(runner->Seconds(1.0f, &doneAt));
    runner->StartCoroutine(runner->Realtime(1.0f, &realAt));
    // The second round starts at 1.0 on both clocks. Four frames add 1.0 s of real time but only
    // 0.5 s of game time, so the real-time wait ends at 2.0 and the scaled one needs four more
    // frames.
    for (int i = 0; i < 4; ++i) {
        Tick(0.25);
    }
    EXPECT_EQ(doneAt, -1) << "half speed: 0.5 s of game time so far";
    EXPECT_DOUBLE_EQ(realAt, 2.0);
    for (int i = 0; i < 4; ++i) {
        Tick(0.25);
    }
    EXPECT_DOUBLE_EQ(doneAt, 2.0);
}

TEST_F(CoroutineTest, ZeroSecondsStillWaitsForTheNextFrame) {
    double doneAt = -1;
    // A wait of zero still suspends, so the body continues in the next frame and reads that
    // frame's time, 0.1.
    runner->StartCoroutine(runner->Seconds(0.0f, &doneAt));
    EXPECT_EQ(doneAt, -1);
    Tick(0.1);
    EXPECT_DOUBLE_EQ(doneAt, 0.1);
}

// The stop action is a plain function pointer, so the lambdas in the table must not capture
// anything.
struct StopCase {
    const char* name;
    void (*stop)(Runner*, const engine::CoroutineHandle&);
};

class CoroutineStopTest : public CoroutineTest, public ::testing::WithParamInterface<StopCase> {};

// One frame runs first, so the coroutine is stopped in mid-loop and not at its first wait.
// Destruction is checked two frames later, which leaves room for ways that take effect at the end
// of a frame. The handle must still answer even when the runner is gone.
TEST_P(CoroutineStopTest, StoppedCoroutineIsDestroyedAndNeverResumed) {
    bool destroyed = false;
    int resumes = 0;
    auto handle = runner->StartCoroutine(runner->Forever(&destroyed, &resumes));
    Tick();
    ASSERT_EQ(resumes, 1);
    GetParam().stop(runner, handle);
    const int atStop = resumes;
    Tick();
    Tick();
    EXPECT_EQ(resumes, atStop);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(handle.IsRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CoroutineStopTest,
    ::testing::Values(
        StopCase{"Deactivate", [](Runner* r, const auto&) { r->gameObject()->SetActive(false); }},
        StopCase{"DeactivateParent",
                 [](Runner* r, const auto&) {
                     GameObject* p = GameObject::Create("P");
                     r->gameObject()->SetParent(p);
                     p->SetActive(false);
                 }},
        StopCase{"DestroyObject", [](Runner* r, const auto&) { engine::Destroy(r->gameObject()); }},
        StopCase{"DestroyComponent", [](Runner* r, const auto&) { engine::Destroy(r); }},
        StopCase{"Disable", [](Runner* r, const auto&) { r->SetEnabled(false); }},
        StopCase{"StopCoroutine", [](Runner* r, const auto& h) { r->StopCoroutine(h); }},
        StopCase{"StopAll", [](Runner* r, const auto&) { r->StopAllCoroutines(); }}),
    testing_names::ByName());

TEST_F(CoroutineTest, CoroutineThatDestroysItsOwnObjectRunsToItsNextWaitOnly) {
    int reached = 0;
    runner->StartCoroutine(runner->DestroyMyselfAndGoOn(&reached));
    EXPECT_EQ(reached, 1);
    Tick();
    Tick();
    EXPECT_EQ(reached, 1);
    // Besides not being resumed, the coroutine must be gone from the scheduler.
    EXPECT_EQ(engine::CoroutineScheduler::ActiveCount(), 0u);
}

TEST_F(CoroutineTest, WaitUntilPollsAfterUpdateAndAwaitingAHandleWaitsForIt) {
    bool flag = false;
    bool waiterDone = false;
    bool outerDone = false;
    // The pointers are parameters and not captures, because parameters are copied into the
    // coroutine frame while captures stay in the lambda object. A capturing lambda would have to
    // outlive its coroutine.
    auto waiter = [](bool* f, bool* done) -> Coroutine {
        co_await engine::WaitUntil{[f] { return *f; }};
        *done = true;
    };
    auto handle = runner->StartCoroutine(waiter(&flag, &waiterDone));
    auto outer = [](engine::CoroutineHandle h, bool* done) -> Coroutine {
        co_await h;
        *done = true;
    };
    runner->StartCoroutine(outer(handle, &outerDone));
    Tick();
    EXPECT_FALSE(waiterDone);
    EXPECT_FALSE(outerDone);
    flag = true;
    Tick();
    EXPECT_TRUE(waiterDone);
    // The outer coroutine gets one more frame to notice that the handle has finished; the test
    // does not say whether it could be done sooner.
    Tick();
    EXPECT_TRUE(outerDone);
}

TEST_F(CoroutineTest, InactiveObjectCannotStartOne) {
    runner->gameObject()->SetActive(false);
    bool destroyed = false;
    int resumes = 0;
    auto handle = runner->StartCoroutine(runner->Forever(&destroyed, &resumes));
    EXPECT_FALSE(handle.IsRunning());
    // Activating the object again must not revive the refused start.
    runner->gameObject()->SetActive(true);
    Tick();
    EXPECT_EQ(resumes, 0) << "a refused coroutine never runs later either";
}

TEST_F(CoroutineTest, AnExceptionInsideACoroutineReachesTheFrameLoop) {
    runner->StartCoroutine(runner->Throws());
    EXPECT_THROW(Tick(), std::runtime_error);
    // The failed coroutine is removed although Tick threw, so the next Tick does not meet the
    // exception again.
    EXPECT_EQ(engine::CoroutineScheduler::ActiveCount(), 0u);
    Tick();  // the loop is still usable
}
