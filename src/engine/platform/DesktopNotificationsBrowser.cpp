// The browser's notifications: the page's Notification API, through web/notifications.js. The
// page keeps its own timers, so a notification due while the tab is hidden (and the game gets
// no frames) is still shown.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <algorithm>

#include "engine/platform/DesktopNotifications.h"

namespace engine {

namespace {

// The texts travel as string arguments, never as script text.
EM_JS(void, PagePost,
      (const char* summary, const char* body, const char* icon, int delayMs, int replace), {
          if (Module.notifications)
              Module.notifications.post(UTF8ToString(summary), UTF8ToString(body),
                                        UTF8ToString(icon), delayMs, replace != 0);
      });

EM_JS(void, PageCancelAll, (), {
    if (Module.notifications)
        Module.notifications.cancelAll();
});

EM_JS(void, PageAskPermission, (), {
    if (Module.notifications)
        Module.notifications.askPermission();
});

}  // namespace

struct DesktopNotifications::Worker {};

DesktopNotifications::DesktopNotifications(Options given) : options(std::move(given)) {}

DesktopNotifications::~DesktopNotifications() = default;

void DesktopNotifications::Post(const std::string& summary, const std::string& body,
                                int delaySeconds, Grouping grouping, const std::string&) {
    // A page's notification is clicked through the page itself, which brings its tab forward.
    PagePost(summary.c_str(), body.c_str(), options.icon.c_str(), std::max(delaySeconds, 0) * 1000,
             grouping == Grouping::ReplacePrevious ? 1 : 0);
}

void DesktopNotifications::CancelAll() {
    PageCancelAll();
}

void DesktopNotifications::Flush() {}

void DesktopNotifications::AskPermission() {
    PageAskPermission();
}

}  // namespace engine

#endif
