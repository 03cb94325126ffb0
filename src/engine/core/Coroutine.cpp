#include "engine/core/Coroutine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

namespace engine {

namespace detail {

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, SecondsRealtime, Predicate };

// One started coroutine: the root frame (which owns any nested frames) and what it waits for.
struct CoroutineTask {
    Component* owner = nullptr;
    Coroutine root;
    std::coroutine_handle<> leaf;  // the frame that is suspended on a wait
    WaitKind wait = WaitKind::None;
    // Earliest frame in which the wait may end. IsReady tests it before anything else, so a
    // zero-second wait begun in frame 10 still lasts until frame 11.
    int readyFrame = 0;
    // Measured on the scaled clock for Seconds and the unscaled one for SecondsRealtime. Other
    // kinds of wait do not read it and may leave an old value here.
    std::int64_t wakeMicros = 0;
    std::function<bool()> predicate;  // true: done waiting
    bool running = false;
    // Stopped means it must not be resumed again; finished means Release has taken the frames. A
    // coroutine that stops itself is stopped but not yet finished until it suspends.
    bool stopped = false;
    bool finished = false;
};

}  // namespace detail

namespace {

using detail::CoroutineTask;
using detail::WaitKind;

struct SchedulerState {
    std::vector<std::shared_ptr<CoroutineTask>> tasks;
    // A depth rather than a flag, so that a nested RunPhase does not allow erasing while the outer
    // one is still walking.
    int iterating = 0;
    bool inEndOfFrame = false;
};

SchedulerState& scheduler() {
    static SchedulerState s;
    return s;
}

void Compact() {
    SchedulerState& s = scheduler();
    if (s.iterating == 0) {
        std::erase_if(s.tasks, [](const std::shared_ptr<CoroutineTask>& t) { return t->finished; });
    }
}

std::int64_t Micros(float seconds) {
    // NaN fails the comparison and lands here too. With 0 the wait is bounded only by readyFrame;
    // a normal value such as 0.25 becomes 250000.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        return 0;
    }
    return std::llround(static_cast<double>(seconds) * 1e6);
}

CoroutineTask& TaskOf(Coroutine::Handle h) {
    // Nested frames inherit this pointer from the coroutine that awaits them, so a wait at any
    // depth reaches the same task.
    CoroutineTask* task = h.promise().task;
    assert(task && "a Coroutine must be started with StartCoroutine before it can wait");
    return *task;
}

void Suspend(Coroutine::Handle h, WaitKind kind, int readyFrame) {
    CoroutineTask& task = TaskOf(h);
    task.leaf = h;
    task.wait = kind;
    task.readyFrame = readyFrame;
    // Drops the closure of an earlier wait. Predicate waits must therefore store theirs after
    // calling Suspend.
    task.predicate = nullptr;
}

bool IsReady(CoroutineTask& task, CoroutineScheduler::Phase phase) {
    const int frame = Time::frameCount();
    if (frame < task.readyFrame) {
        return false;
    }
    // This phase resumes EndOfFrame waits alone; every other kind is left to AfterUpdate.
    if (phase == CoroutineScheduler::Phase::EndOfFrame) {
        return task.wait == WaitKind::EndOfFrame;
    }
    switch (task.wait) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Seconds:
            return Time::TimeMicros() >= task.wakeMicros;
        case WaitKind::SecondsRealtime:
            return Time::UnscaledTimeMicros() >= task.wakeMicros;
        case WaitKind::Predicate:
            return !task.predicate || task.predicate();
        case WaitKind::None:
        case WaitKind::EndOfFrame:
            return false;
    }
    return false;
}

struct IterationGuard {
    IterationGuard() { ++scheduler().iterating; }
    ~IterationGuard() {
        --scheduler().iterating;
        Compact();
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Awaitables
// ---------------------------------------------------------------------------------------------

void NextFrame::await_suspend(Coroutine::Handle h) const {
    Suspend(h, WaitKind::NextFrame, Time::frameCount() + 1);
}

void WaitForEndOfFrame::await_suspend(Coroutine::Handle h) const {
    const int frame = Time::frameCount();
    // Begun in frame 7 before the end-of-frame phase, the wait can end in frame 7; begun during
    // that phase, it gets 8.
    Suspend(h, WaitKind::EndOfFrame, scheduler().inEndOfFrame ? frame + 1 : frame);
}

void WaitForSeconds::await_suspend(Coroutine::Handle h) const {
    Suspend(h, WaitKind::Seconds, Time::frameCount() + 1);
    TaskOf(h).wakeMicros = Time::TimeMicros() + Micros(seconds);
}

void WaitForSecondsRealtime::await_suspend(Coroutine::Handle h) const {
    Suspend(h, WaitKind::SecondsRealtime, Time::frameCount() + 1);
    TaskOf(h).wakeMicros = Time::UnscaledTimeMicros() + Micros(seconds);
}

void WaitUntil::await_suspend(Coroutine::Handle h) const {
    Suspend(h, WaitKind::Predicate, Time::frameCount() + 1);
    TaskOf(h).predicate = predicate;
}

void WaitWhile::await_suspend(Coroutine::Handle h) const {
    Suspend(h, WaitKind::Predicate, Time::frameCount() + 1);
    // Inverted because the task's predicate means "done waiting". An empty predicate does not get
    // here, since await_ready already returns true for it.
    TaskOf(h).predicate = [p = predicate] { return !p(); };
}

bool CoroutineHandle::IsRunning() const {
    auto task = task_.lock();
    return task && !task->finished && !task->stopped;
}

void CoroutineHandle::await_suspend(Coroutine::Handle h) const {
    Suspend(h, WaitKind::Predicate, Time::frameCount() + 1);
    // The copied handle holds only a weak pointer, so waiting for a coroutine does not keep its
    // task alive.
    TaskOf(h).predicate = [self = *this] { return !self.IsRunning(); };
}

// ---------------------------------------------------------------------------------------------
// Scheduler
// ---------------------------------------------------------------------------------------------

// Frees the frames. Never called while the coroutine is on the stack.
void CoroutineScheduler::Release(CoroutineTask& task) {
    assert(!task.running);
    if (task.finished) {
        return;
    }
    // Set before the frames are destroyed, so that a Stop reached from a local's destructor
    // returns early instead of releasing twice.
    task.finished = true;
    if (task.owner) {
        task.owner->coroutineCount_ -= 1;
    }
    task.predicate = nullptr;
    task.leaf = {};
    // Destroying the frames runs the destructors of their locals; take it out of the task first
    // so that nothing they do can reach a half-destroyed frame.
    Coroutine frames = std::move(task.root);
    frames = Coroutine{};
    // This may erase the list's reference to the task, so callers must hold their own shared_ptr
    // across Release.
    Compact();
}

void CoroutineScheduler::Resume(const std::shared_ptr<CoroutineTask>& task) {
    std::coroutine_handle<> leaf = task->leaf;
    task->wait = WaitKind::None;
    task->running = true;
    // Continues the innermost suspended frame. A nested step that ends passes control to its
    // parent, so this returns only at the next wait or when the root is done.
    leaf.resume();
    task->running = false;

    std::exception_ptr error;
    const Coroutine::Handle root = task->root.handle_;
    if (root.done()) {
        // Copied out first, because Release destroys the promise that holds it.
        error = root.promise().exception;
        Release(*task);
    } else if (task->stopped) {
        Release(*task);
    }
    // Rethrown last, when the task is already released, so the exception reaches the caller of
    // Start or RunPhase with the bookkeeping complete.
    if (error) {
        std::rethrow_exception(error);
    }
}

CoroutineHandle CoroutineScheduler::Start(Component* owner, Coroutine coroutine) {
    if (!coroutine.valid()) {
        return {};
    }
    auto task = std::make_shared<CoroutineTask>();
    task->owner = owner;
    task->root = std::move(coroutine);
    // Must be set before the first Resume, since the first wait looks the task up through the
    // promise.
    task->root.handle_.promise().task = task.get();
    task->leaf = task->root.handle_;
    if (owner) {
        owner->coroutineCount_ += 1;
    }
    scheduler().tasks.push_back(task);
    CoroutineHandle handle{task};
    // Runs at once up to its first wait, like a plain call.
    Resume(task);
    return handle;
}

void CoroutineScheduler::Stop(const CoroutineHandle& handle) {
    auto task = handle.task_.lock();
    if (!task || task->finished || task->stopped) {
        return;
    }
    task->stopped = true;
    // A coroutine that stops itself runs on to its next wait; it is freed there.
    if (!task->running) {
        Release(*task);
    }
}

void CoroutineScheduler::StopAllOf(Component* owner) {
    if (!owner || owner->coroutineCount_ == 0) {
        return;
    }
    // Gathered first because Stop can compact the scheduler's list, which would invalidate a loop
    // over it.
    std::vector<std::shared_ptr<CoroutineTask>> mine;
    for (const auto& task : scheduler().tasks) {
        if (task->owner == owner && !task->finished) {
            mine.push_back(task);
        }
    }
    for (const auto& task : mine) {
        Stop(CoroutineHandle{task});
        if (!task->finished) {
            // Still on the stack: it is freed at its next wait, by which time the owner may be
            // gone, so it forgets the owner now.
            task->owner = nullptr;
            // Release skips its own decrement once the owner is null, so the coroutine is counted
            // off exactly once.
            owner->coroutineCount_ -= 1;
        }
    }
}

void CoroutineScheduler::RunPhase(Phase phase) {
    SchedulerState& s = scheduler();
    IterationGuard guard;
    struct EndOfFrameFlag {
        bool previous;
        explicit EndOfFrameFlag(bool on) : previous(scheduler().inEndOfFrame) {
            scheduler().inEndOfFrame = on;
        }
        ~EndOfFrameFlag() { scheduler().inEndOfFrame = previous; }
    } flag(phase == Phase::EndOfFrame);

    // Coroutines started during the walk have already run up to their first wait.
    const std::size_t count = s.tasks.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, not a reference: the resumed coroutine may start others and make the vector
        // reallocate.
        std::shared_ptr<CoroutineTask> task = s.tasks[i];
        if (task->finished || task->stopped || task->running) {
            continue;
        }
        if (IsReady(*task, phase)) {
            Resume(task);
        }
    }
}

void CoroutineScheduler::Reset() {
    SchedulerState& s = scheduler();
    // Works on a copy because Release compacts the original. A task that is running is only
    // flagged here, and Resume frees it when it suspends.
    auto tasks = s.tasks;
    for (const auto& task : tasks) {
        task->stopped = true;
        if (!task->running) {
            Release(*task);
        }
    }
    Compact();
}

double CoroutineScheduler::SecondsUntilDue() {
    double due = std::numeric_limits<double>::infinity();
    for (const auto& task : scheduler().tasks) {
        if (task->finished || task->stopped) {
            continue;
        }
        switch (task->wait) {
            case WaitKind::Seconds:
                due = std::min(
                    due, Time::UnscaledSecondsFor(
                             static_cast<double>(task->wakeMicros - Time::TimeMicros()) / 1e6));
                break;
            case WaitKind::SecondsRealtime:
                due = std::min(due, std::max(0.0, static_cast<double>(task->wakeMicros -
                                                                      Time::UnscaledTimeMicros()) /
                                                      1e6));
                break;
            case WaitKind::None:
                break;  // running, or started and not yet suspended
            case WaitKind::NextFrame:
            case WaitKind::EndOfFrame:
            case WaitKind::Predicate:
                return 0.0;
        }
    }
    return due;
}

std::size_t CoroutineScheduler::ActiveCount() {
    const auto& tasks = scheduler().tasks;
    return static_cast<std::size_t>(std::count_if(
        tasks.begin(), tasks.end(),
        [](const std::shared_ptr<CoroutineTask>& t) { return !t->finished && !t->stopped; }));
}

}  // namespace engine
