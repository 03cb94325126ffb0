#pragma once

#include <string>

#include "engine/platform/Device.h"

namespace game {

// The clock of a wait while the game is in the background: the moment of leaving is kept in the
// preference store (so that it survives the process being stopped), and coming back counts the
// time since, up to an hour.
class AwayClock {
public:
    static constexpr const char* UNFOCUS_TIME = "unfocusTime";
    static constexpr float MAX_AWAY_SECONDS = 3600.0f;

    // Stores the local time now, flushed at once.
    static void Store();
    // The seconds away since the stored moment, and forgets it; 0 when none is stored.
    // `leftAt`, when given, receives the stored moment (now when none parses).
    static float TakeAwaySeconds(engine::LocalDateTime* leftAt = nullptr);
    // Drops a stored moment that nothing will take (the game came back outside a wait).
    static void Forget();

    // "yyyy/MM/dd HH:mm:ss".
    static std::string Format(const engine::LocalDateTime& moment);
    // Seconds from a stored moment to `now`, clamped to 0..3600; a text that does not parse
    // counts as long past (3600).
    static float AwaySeconds(const std::string& stored, const engine::LocalDateTime& now);
    // The local date and time `seconds` before `moment`, counted on the calendar.
    static engine::LocalDateTime Before(const engine::LocalDateTime& moment, double seconds);
};

}  // namespace game
