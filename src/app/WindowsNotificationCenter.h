#pragma once

#include <cstdint>
#include <string>

#include "app/INotificationCenter.h"

namespace game::Windows {

// The desktop (editor) stand-in for local notifications; the desktop posts none.
class NotificationCenter final : public INotificationCenter {
public:
    void Add(const std::string&, std::int32_t) override {}
    void StackNotifications(bool) override {}
    bool IsNotificationsStacked() override { return false; }
    void Enable(bool) override {}
    bool IsEnabled() override { return false; }
    void CancelAll() override {}
    void SetLanguage(const std::string&) override {}
};

}  // namespace game::Windows
