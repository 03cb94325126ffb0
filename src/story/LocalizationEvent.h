#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace game {

// Observers of a language switch, called synchronously in subscription order. Unsubscribing,
// also from inside a notification, is safe: a notification walks a copy and skips observers
// removed meanwhile.
class LocalizationEvent {
public:
    using LocalizationDelegate = std::function<void()>;
    using Handle = std::uint64_t;

    Handle Subscribe(LocalizationDelegate observer) {
        observers.push_back(
            {++lastHandle, std::make_shared<LocalizationDelegate>(std::move(observer))});
        return lastHandle;
    }

    void Unsubscribe(Handle handle) {
        std::erase_if(observers, [handle](const Entry& entry) { return entry.handle == handle; });
    }

    void Invoke() const {
        const std::vector<Entry> snapshot = observers;
        for (const Entry& entry : snapshot) {
            if (!IsSubscribed(entry.handle))
                continue;
            (*entry.observer)();
        }
    }

    bool IsSubscribed(Handle handle) const {
        for (const Entry& entry : observers) {
            if (entry.handle == handle)
                return true;
        }
        return false;
    }

    std::size_t Count() const { return observers.size(); }

private:
    struct Entry {
        Handle handle;
        std::shared_ptr<LocalizationDelegate> observer;
    };
    std::vector<Entry> observers;
    Handle lastHandle = 0;
};

}  // namespace game
