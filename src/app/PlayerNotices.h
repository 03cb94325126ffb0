#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace game {

// What the player must be told about their progress (a save or the settings that cannot be read,
// a save that could not be written), each kind once per run. The screen the player is on shows
// them, in the current language, when nothing else is asking for an answer.
class PlayerNotices {
public:
    struct Notice {
        std::int32_t Caption = 0;  // string ids
        std::int32_t Text = 0;
        std::string Detail;  // the file, the reason: shown after the text as it is
    };

    // Starts listening to the saves, and tells of a preference file that could not be read.
    // Idempotent.
    static void Watch();
    // Queues `notice` unless one of the same `kind` was posted in this run.
    static void Post(const std::string& kind, Notice notice);
    // The oldest notice not shown yet.
    static std::optional<Notice> Take();
    static void ResetForTests();
};

}  // namespace game
