#pragma once

#include <filesystem>
#include <span>
#include <string>

namespace tools {

// `chatquest-story scenario FILE`: runs one step per line against the real game, headlessly,
// through the scripted player; exits 1 at the first step that fails, naming its line and why.
struct ScenarioOptions {
    std::filesystem::path file;
    std::filesystem::path assets = "assets";
    // Empty: a fresh temporary folder, removed afterwards.
    std::filesystem::path dataDir;
    std::string lang;  // "RU", "EN" or empty (the stored language)
    bool editor = false;
};

class ScenarioCommand {
public:
    static constexpr const char* USAGE =
        "usage: chatquest-story scenario FILE [--assets DIR] [--data-dir DIR] [--lang RU|EN]\n"
        "                                [--editor]\n";
    static bool Parse(std::span<char*> args, ScenarioOptions& options, std::string& error);
    // 0 when every step passed, 1 at the first that failed, 2 when the run cannot start.
    static int Run(const ScenarioOptions& options);
    static int Main(std::span<char*> args);
    // Installs the real fonts, images and screenshot writer from the asset folder's fonts: set by
    // the program that links them, so that the scenarios look as the game does and can take
    // screenshots. Without it, text is measured by an approximation and nothing is drawn.
    static inline void (*InstallLook)(const std::filesystem::path& fontsDir) = nullptr;
};

}  // namespace tools
