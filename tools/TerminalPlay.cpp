#include "TerminalPlay.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>

#include "CommandLine.h"
#include "PlayCommand.h"
#include "app/Settings.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Sprite.h"
#include "scenes/Scenes.h"
#include "story/StringsProject.h"

namespace tools {

namespace fs = std::filesystem;

namespace {

// The terminal as the program found it, put back on every way out.
struct termios savedTerminal;
bool terminalSaved = false;
volatile sig_atomic_t stopSignal = 0;

void RestoreTerminal() {
    if (terminalSaved)
        tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
}

void OnStopSignal(int signal) {
    stopSignal = signal;
}

// Keys one by one without echo; Ctrl-C arrives as a key, so that leaving saves the chat.
void EnterRawMode() {
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &savedTerminal) != 0)
        return;
    terminalSaved = true;
    std::atexit(RestoreTerminal);
    struct termios raw = savedTerminal;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
}

}  // namespace

bool TerminalPlay::Parse(std::span<char*> args, TerminalOptions& options, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view flag = args[i];
        if (flag == "--interactive")
            continue;
        if (flag == "--plain") {
            options.plain = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = flag == "--assets" || flag == "--data-dir" || flag == "--part" ||
                            flag == "--chapter" || flag == "--lang" || flag == "--speed"
                        ? std::string(flag) + " needs a value"
                        : "unknown argument \"" + std::string(flag) + "\"";
            return false;
        }
        const std::string value = args[++i];
        if (flag == "--assets") {
            options.assets = value;
        } else if (flag == "--data-dir") {
            options.dataDir = value;
        } else if (flag == "--part") {
            if (value != "main" && value != "bonus")
                return error = "--part takes main or bonus", false;
            options.bonus = value == "bonus";
        } else if (flag == "--chapter") {
            options.chapter = value;
        } else if (flag == "--lang") {
            if (!ParseLanguage(value, options.lang, error))
                return false;
        } else if (flag == "--speed") {
            char* end = nullptr;
            const double speed = std::strtod(value.c_str(), &end);
            if (end == value.c_str() || *end != '\0' || !(speed > 0))
                return error = "--speed takes a positive number", false;
            options.speed = static_cast<float>(speed);
        } else {
            error = "unknown argument \"" + std::string(flag) + "\"";
            return false;
        }
    }
    return true;
}

int TerminalPlay::Main(std::span<char*> args) {
    return CommandMain("play", USAGE, args, &Parse,
                       [](const TerminalOptions& options) { return Run(options); });
}

int TerminalPlay::Run(const TerminalOptions& options) {
    fs::path data = options.dataDir;
    if (data.empty() && DefaultDataDir)
        data = DefaultDataDir();
    if (data.empty()) {
        std::cerr << "play: no data folder; give one with --data-dir\n";
        return 2;
    }
    engine::Files::SetAssetsDir(options.assets);
    engine::Files::SetDataDir(data);
    engine::Files::CreateDirectories(data);
    // The game's log goes to its file, as the window's does: the terminal is the player's.
    engine::Log::SetStderrEnabled(false);
    engine::Log::OpenFile(engine::Files::DataPath("chatquest.log"));
    engine::Preferences::Open(engine::Files::DataPath("prefs.json"));
    engine::Device::SetSystemLanguage(
        PlayCommand::DeviceLocale(std::getenv("LANG"), std::getenv("LANGUAGE")));
    if (!options.lang.empty())
        game::StringsProject::SaveLanguage(options.lang);
    if (options.speed)
        engine::Preferences::SetFloat(game::Settings::MESSAGES_SPEED, *options.speed);
    engine::Preferences::Flush();
    engine::Fonts::UseApproximateMetrics();
    engine::Sprite::UseBlankImages();

    int code = 0;
    try {
        game::RegisterScenes();
        TerminalSession session(options, std::cout);
        if (!session.Start())
            return 2;
        EnterRawMode();
        signal(SIGINT, OnStopSignal);
        signal(SIGTERM, OnStopSignal);
        signal(SIGHUP, OnStopSignal);
        using Clock = std::chrono::steady_clock;
        Clock::time_point last = Clock::now();
        bool open = true;
        while (open) {
            struct pollfd in = {STDIN_FILENO, POLLIN, 0};
            if (poll(&in, 1, 20) > 0) {
                char bytes[64];
                const ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
                if (n > 0)
                    session.Keys(std::string_view(bytes, static_cast<std::size_t>(n)));
                else if (n == 0 && !isatty(STDIN_FILENO))
                    session.Leave();  // the input ended: as if the player left
            }
            if (stopSignal)
                session.Leave();
            const Clock::time_point now = Clock::now();
            open = session.Advance(std::chrono::duration<double>(now - last).count());
            last = now;
        }
    } catch (const std::exception& failure) {
        RestoreTerminal();
        std::cerr << "play: " << failure.what() << '\n';
        code = 1;
    }
    RestoreTerminal();
    std::cout << '\n';
    engine::Preferences::Flush();
    engine::Log::CloseFile();
    return code;
}

}  // namespace tools
