#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;
class CoroutineScheduler;

namespace detail {
struct CoroutineTask;
}

// An operation that runs over several frames, written as a C++20 coroutine and owned by a
// component (Component::StartCoroutine). It starts suspended; StartCoroutine runs it at once up to
// its first wait. Awaiting another Coroutine runs that one to completion as a nested step.
//
//     engine::Coroutine Fader::FadeOut() {
//         while (alpha > 0) { alpha -= engine::Time::deltaTime(); co_await engine::NextFrame{}; }
//     }
//
// Write coroutines as member or free functions taking their inputs by value. A capturing lambda
// that is a coroutine keeps its captures in the closure, not in the frame: the closure is usually
// gone by the time the coroutine resumes.
class [[nodiscard]] Coroutine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        detail::CoroutineTask* task = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr exception;

        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            // A nested step hands control straight back to the coroutine that awaited it.
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                std::coroutine_handle<> next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };

    Coroutine() = default;
    Coroutine(Coroutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a Coroutine inside another one: a nested step of the same operation.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        handle_.promise().task = parent.promise().task;
        handle_.promise().continuation = parent;
        return handle_;
    }
    void await_resume() {
        if (handle_ && handle_.promise().exception) {
            std::rethrow_exception(handle_.promise().exception);
        }
    }

private:
    friend class CoroutineScheduler;
    explicit Coroutine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) {
            std::exchange(handle_, {}).destroy();
        }
    }

    Handle handle_;
};

// A started coroutine. Empty (not running) when the coroutine finished or was stopped.
// Awaiting it inside another coroutine waits, frame by frame, until it is no longer running.
class CoroutineHandle {
public:
    CoroutineHandle() = default;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }

    bool await_ready() const { return !IsRunning(); }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}

private:
    friend class CoroutineScheduler;
    explicit CoroutineHandle(std::weak_ptr<detail::CoroutineTask> task) : task_(std::move(task)) {}
    std::weak_ptr<detail::CoroutineTask> task_;
};

// ---------------------------------------------------------------------------------------------
// What a coroutine can wait for. Waits started during a frame end in a later frame, except
// WaitForEndOfFrame, which ends at the end of the current one.
// ---------------------------------------------------------------------------------------------

// Resumes after the next frame's Update.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes after this frame's rendering (or the next frame's, when already there).
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes after Update in the first frame at which this many seconds of scaled game time have
// passed (never in the same frame, even for 0).
struct WaitForSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};

// The same on the unscaled clock.
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};

// Checked at once (no wait when already true), then after every Update.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate || predicate(); }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate || !predicate(); }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};

// The frame loop's side of coroutines.
class CoroutineScheduler {
public:
    enum class Phase { AfterUpdate, EndOfFrame };

    static CoroutineHandle Start(Component* owner, Coroutine coroutine);
    static void Stop(const CoroutineHandle& handle);
    static void StopAllOf(Component* owner);
    static void RunPhase(Phase phase);
    // Destroys every coroutine, running none of them further (test and shutdown reset).
    static void Reset();
    static std::size_t ActiveCount();
    // Unscaled seconds until the first waiting coroutine is due; 0 when one waits for a frame or
    // a condition, infinite when none waits.
    static double SecondsUntilDue();

private:
    static void Resume(const std::shared_ptr<detail::CoroutineTask>& task);
    static void Release(detail::CoroutineTask& task);
};

}  // namespace engine
