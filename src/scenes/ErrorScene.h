#pragma once

#include <string>

namespace game {

// The "Error" scene: what went wrong with the story content, in both languages (the string
// table itself may be what failed), and where the log is.
class ErrorScene {
public:
    static void Register();
    // Loads the scene now with `message` (start-up, before the frame loop runs).
    static void ShowNow(const std::string& message);
    // The message as the card can hold it: words longer than 60 characters (an id, a path) are
    // cut with "…", and the whole after 420 characters. The log keeps it whole.
    static std::string ClipForScreen(const std::string& message);

private:
    static void Build();
};

}  // namespace game
