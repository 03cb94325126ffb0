#pragma once

#include <memory>
#include <string>

namespace engine {

// Notifications on the player's desktop: the notification service of the user's session bus on
// Linux, the page's Notification API in the browser. Calls come from the main thread and return
// at once; the bus is spoken to on a thread of its own, started with the first notification.
// Without a service the first attempt is logged and every later one is dropped quietly.
class DesktopNotifications {
public:
    struct Options {
        std::string appName = "chatquest";
        // An icon name of the desktop's theme, or a file:// address.
        std::string icon;
        // The desktop entry's name without ".desktop", so the desktop can tie us to it.
        std::string desktopEntry = "org.chatquest.chatquest";
        // The bus to use; empty: the user's session bus.
        std::string busAddress;
    };

    enum class Grouping { Stack, ReplacePrevious };

    explicit DesktopNotifications(Options options);
    ~DesktopNotifications();
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    // Shows `summary` over `body` after `delaySeconds` (0 or less: now). `actionLabel` names the
    // click that brings the game back (Device::RaiseWindow). With ReplacePrevious the last one
    // shown is updated in place instead of being joined by another.
    void Post(const std::string& summary, const std::string& body, int delaySeconds,
              Grouping grouping, const std::string& actionLabel);
    // Drops what is still to come and closes what is shown.
    void CancelAll();
    // Waits until every request made so far has been sent (or dropped); for tests and shutdown.
    void Flush();

    // The platform may want the player's leave before the first notification (the browser asks
    // once, and remembers a refusal); elsewhere this does nothing.
    static void AskPermission();

private:
    struct Worker;
    Options options;
    std::unique_ptr<Worker> worker;
};

}  // namespace engine
