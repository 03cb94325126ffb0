#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace game {

// What the player must be told about their progress (a save or the settings that cannot be read,
// a damaged save set aside, records a story edit dropped, a save or the settings that could not
// be written), each kind once per run, and a page the player asked for that did not open. The
// screen the player is on shows them, in the current language, when nothing else is asking for an
// answer.
class PlayerNotices {
public:
    struct Notice {
        std::int32_t Caption = 0;  // string ids
        std::int32_t Text = 0;
        std::string Detail;  // the file, the reason: shown after the text as it is
    };

    // Starts listening to the saves and the preference store, and tells of a preference file
    // that could not be read.
    // Idempotent.
    static void Watch();
    // Queues `notice` unless one of the same `kind` was posted in this run.
    static void Post(const std::string& kind, Notice notice);
    // Queues `notice` each time.
    static void Tell(Notice notice);
    // Records of `file` that the story no longer holds were dropped; the file as it was is
    // `kept` (empty when no copy could be made).
    static void RecordsDropped(const std::filesystem::path& file,
                               const std::filesystem::path& kept);
    // A web page the player asked for did not open.
    static void NoBrowser(const std::string& address);
    // The oldest notice not shown yet.
    static std::optional<Notice> Take();
    static void ResetForTests();
};

}  // namespace game
