#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace tools {

// `chatquest-story play`: runs the real chat scene headlessly with the scripted player on a
// virtual clock and prints one line per bubble and per story event.
struct PlayOptions {
    std::filesystem::path assets = "assets";
    // Empty: a fresh temporary folder, removed afterwards (nothing of the player's is touched).
    std::filesystem::path dataDir;
    std::optional<bool> bonus;  // --part; unset: the part played last
    std::string chapter;
    std::vector<int> choices;  // 1 or 2, in order
    bool skipWaits = true;
    std::string lang;  // "RU", "EN" or empty (the stored or device language)
    double maxSeconds = 36000.0;
    int exitAfterBubbles = -1;  // -1: never leave
    std::optional<float> speed;
    bool timestamps = false;
    // Characters' lines name the speaker as the player reads it, not by the story's type.
    bool names = false;
    // How each puzzle is played through the taps a player makes: solved, skipped through its
    // confirmation, or solved after one wrong try.
    // Keys types the word and code puzzles' answers on the keyboard; the others are solved.
    enum class Minigames { Solve, Skip, WrongFirst, Keys } minigames = Minigames::Solve;
};

class PlayCommand {
public:
    static constexpr const char* USAGE =
        "usage: chatquest-story play [--assets DIR] [--data-dir DIR] [--part main|bonus]\n"
        "                            [--chapter ID] [--choices 1,2,...] [--waits skip|wait]\n"
        "                            [--lang RU|EN] [--max-seconds N] [--exit-after-bubbles N]\n"
        "                            [--speed X] [--timestamps] [--names]\n"
        "                            [--minigames solve|skip|wrong-first|keys]\n"
        "  --max-seconds N  stops after N seconds of game time (default 36000, ten hours) and\n"
        "                   says so: [stopped: time limit]\n";

    // False with a message for arguments that do not parse.
    static bool Parse(std::span<char*> args, PlayOptions& options, std::string& error);
    // Plays and prints to `out`; returns the process exit code (0 when the play ran).
    static int Run(const PlayOptions& options, std::ostream& out);
    // The subcommand entry point.
    static int Main(std::span<char*> args);
    // The device's language as the game's backend reads it on Linux, from the values of LANG
    // and LANGUAGE (either may be null): a locale code, empty when none is given.
    static std::string DeviceLocale(const char* lang, const char* language);
};

}  // namespace tools
