#pragma once

#include <cstdint>
#include <string>

#include "app/INotificationCenter.h"

namespace game::Android {

// The phone binding of local notifications. No part of the game posts a notification, so
// every operation is a no-op and both queries answer false.
class NotificationCenter final : public INotificationCenter {
public:
    static constexpr const char* PLUGIN_CLASS = "com.bellwarden.plugin.NotificationCenter";

    void Add(const std::string&, std::int32_t) override {}
    void StackNotifications(bool) override {}
    bool IsNotificationsStacked() override { return false; }
    void Enable(bool) override {}
    bool IsEnabled() override { return false; }
    void CancelAll() override {}
    void SetLanguage(const std::string&) override {}

    // The plugin class this binding stands for; there is no Java bridge in this build.
    const std::string& PluginClass() const { return pluginClass; }

private:
    std::string pluginClass = PLUGIN_CLASS;
};

}  // namespace game::Android
