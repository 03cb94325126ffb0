#pragma once

#include <span>

namespace tools {

// `chatquest-story scenario FILE`: runs one step per line against the real game, headlessly,
// through the scripted player; exits 1 at the first step that fails, naming its line and why.
class ScenarioCommand {
public:
    static constexpr const char* USAGE =
        "usage: chatquest-story scenario FILE [--assets DIR] [--data-dir DIR] [--lang RU|EN]\n"
        "                                [--editor]\n";
    static int Main(std::span<char*> args);
};

}  // namespace tools
