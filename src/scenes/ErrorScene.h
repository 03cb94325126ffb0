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

private:
    static void Build();
};

}  // namespace game
