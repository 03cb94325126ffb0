#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace tools {

// `chatquest-story play --interactive`: the real chat in a terminal, on the real clock, for a
// player who reads with their eyes or with a screen reader.
struct TerminalOptions {
    std::filesystem::path assets = "assets";
    // Empty: the game's own data folder, so that the window and the terminal share the saves.
    std::filesystem::path dataDir;
    std::optional<bool> bonus;
    std::string chapter;
    std::string lang;  // "RU", "EN" or empty (the stored or device language)
    std::optional<float> speed;
    // A line a minute for a wait instead of a countdown that rewrites its line.
    bool plain = false;
};

// One game in the terminal: keys in, lines out. The program feeds it the bytes it reads and the
// real time that passes; the tests feed both themselves.
class TerminalSession {
public:
    explicit TerminalSession(const TerminalOptions& options, std::ostream& out);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Opens the chat; false with a message on `out` when it cannot.
    bool Start();
    // Bytes as the terminal sends them in raw mode (Ctrl-C is byte 3).
    void Keys(std::string_view bytes);
    // Lets `seconds` of game time pass; false once the player has left the chat.
    bool Advance(double seconds);
    // Leaves the chat as its exit button does, without the question: the progress is written.
    void Leave();
    bool Finished() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

class TerminalPlay {
public:
    static constexpr const char* USAGE =
        "usage: chatquest-story play --interactive [--plain] [--assets DIR] [--data-dir DIR]\n"
        "                            [--part main|bonus] [--chapter ID] [--lang RU|EN]\n"
        "                            [--speed X]\n";

    static bool Parse(std::span<char*> args, TerminalOptions& options, std::string& error);
    // The game's data folder when none is given; the program sets it (it knows the backend).
    static inline std::function<std::filesystem::path()> DefaultDataDir;
    // Plays in this terminal until the player leaves; the process's exit code.
    static int Run(const TerminalOptions& options);
    static int Main(std::span<char*> args);
};

}  // namespace tools
