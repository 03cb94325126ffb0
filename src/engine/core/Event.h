#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
// One observer. Shared by the event and the subscription, so that either may die first.
struct EventSlotBase {
    bool removed = false;
    virtual ~EventSlotBase() = default;
};
}  // namespace detail

// The observer's side of a subscription: unsubscribes when destroyed or reset. Move-only.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::shared_ptr<detail::EventSlotBase> slot) : slot_(std::move(slot)) {}
    Subscription(Subscription&& other) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            slot_ = std::move(other.slot_);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (slot_) {
            slot_->removed = true;
            slot_.reset();
        }
    }
    bool IsSubscribed() const { return slot_ && !slot_->removed; }

private:
    std::shared_ptr<detail::EventSlotBase> slot_;
};

using EventHandle = Subscription;

// A list of observers called synchronously in subscription order. Copying an event never copies
// its observers: a copy of a component starts with nobody listening.
template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) : Event() {}
    Event& operator=(const Event&) { return *this; }
    Event(Event&& other) noexcept
        : state_(std::exchange(other.state_, std::make_shared<State>())) {}
    Event& operator=(Event&& other) noexcept {
        if (this != &other) {
            state_ = std::exchange(other.state_, std::make_shared<State>());
        }
        return *this;
    }

    Subscription Subscribe(Callback callback) {
        state_->Compact();
        auto slot = std::make_shared<Slot>();
        slot->callback = std::move(callback);
        state_->slots.push_back(slot);
        return Subscription(std::move(slot));
    }

    // Observers added during the call are not called this time; observers removed during the call
    // are skipped if not yet reached. The event itself may be destroyed by an observer.
    void Invoke(Args... args) const {
        std::shared_ptr<State> state = state_;
        ++state->depth;
        const std::size_t count = state->slots.size();
        for (std::size_t i = 0; i < count; ++i) {
            std::shared_ptr<Slot> slot = state->slots[i];
            if (!slot->removed && slot->callback) {
                slot->callback(args...);
            }
        }
        --state->depth;
        state->Compact();
    }
    void operator()(Args... args) const { Invoke(std::move(args)...); }

    // Drops every observer; their subscriptions become inert.
    void Clear() {
        for (auto& slot : state_->slots) {
            slot->removed = true;
        }
        state_->Compact();
    }
    std::size_t ObserverCount() const {
        return static_cast<std::size_t>(
            std::count_if(state_->slots.begin(), state_->slots.end(),
                          [](const std::shared_ptr<Slot>& s) { return !s->removed; }));
    }

private:
    struct Slot : detail::EventSlotBase {
        Callback callback;
    };
    struct State {
        std::vector<std::shared_ptr<Slot>> slots;
        int depth = 0;
        // Removed slots stay in place while a notification walks the list.
        void Compact() {
            if (depth == 0) {
                std::erase_if(slots, [](const std::shared_ptr<Slot>& s) { return s->removed; });
            }
        }
    };

    std::shared_ptr<State> state_;
};

}  // namespace engine
