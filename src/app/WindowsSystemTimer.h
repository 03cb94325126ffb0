#pragma once

#include <cstdint>

#include "app/ISystemTimer.h"

namespace game::Windows {

// The desktop (editor) stand-in for the device clock; nothing in the game reads it.
class SystemTimer final : public ISystemTimer {
public:
    void Start() override {}
    void Stop() override {}
    std::int32_t GetTime() override { return 0; }
};

}  // namespace game::Windows
