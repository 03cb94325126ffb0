#pragma once

#include <cstdint>

namespace game {

// The device's running-time clock, behind an interface so the game runs on the phone and on
// the desktop alike.
class ISystemTimer {
public:
    virtual ~ISystemTimer() = default;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual std::int32_t GetTime() = 0;
};

}  // namespace game
