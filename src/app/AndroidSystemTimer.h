#pragma once

#include <cstdint>
#include <string>

#include "app/ISystemTimer.h"

namespace game::Android {

// The phone binding of the running-time clock. The game measures waits with its own clock
// and the pause/resume of the application, so nothing reads this clock: every operation is
// a no-op and the time is always 0.
class SystemTimer final : public ISystemTimer {
public:
    static constexpr const char* PLUGIN_CLASS = "com.bellwarden.plugin.SystemTimer";

    void Start() override {}
    void Stop() override {}
    std::int32_t GetTime() override { return 0; }

    // The plugin class this binding stands for; there is no Java bridge in this build.
    const std::string& PluginClass() const { return pluginClass; }

private:
    std::string pluginClass = PLUGIN_CLASS;
};

}  // namespace game::Android
