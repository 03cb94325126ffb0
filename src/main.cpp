// chatquest: the game. Parses the command line, sets up the platform services and runs the
// frame loop on SDL.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/sdl/SdlAccessibility.h"
#include "engine/sdl/SdlBackend.h"
#include "scenes/Scenes.h"

namespace {

struct Options {
    std::filesystem::path assets;
    std::filesystem::path dataDir;
    std::string video;
    std::string scene;
    std::filesystem::path screenshot;
    std::filesystem::path frameLog;
    game::StoryLaunch launch;
    int frames = 0;
    int width = 450;
    int height = 800;
    bool editor = false;
};

// The build gives the version, from the project's one statement of it.
#ifndef CHATQUEST_VERSION
#define CHATQUEST_VERSION "unknown"
#endif

const char* kUsage =
    "usage: chatquest [--assets DIR] [--data-dir DIR] [--editor] [--video DRIVER]\n"
    "                 [--frames N] [--screenshot FILE] [--scene NAME] [--window WxH]\n"
    "                 [--part main|bonus] [--chapter ID] [--frame-log FILE]\n";

const char* kHelp =
    "A detective story played as a text chat.\n"
    "\n"
    "  --assets DIR       the game's pictures, sounds and story (default: the installed ones)\n"
    "  --data-dir DIR     where saves and settings go (default: the player's own folder)\n"
    "  --editor           run as the developer's editor\n"
    "  --video DRIVER     an SDL video driver; dummy runs without a display\n"
    "  --frames N         draw N frames on a fixed clock, then quit\n"
    "  --screenshot FILE  save the last of those frames as a PNG\n"
    "  --scene NAME       open a scene directly: Quest (the chat) or Gallery\n"
    "  --window WxH       the window's size, at least 360x640\n"
    "  --part main|bonus  with --scene Quest: the story line\n"
    "  --chapter ID       with --scene Quest: a fresh run of this chapter\n"
    "  --frame-log FILE   write the time of every frame drawn in the window, a line each\n"
    "  -h, --help         this text\n"
    "  --version          the game's version\n";

bool TakesValue(const std::string& flag) {
    for (const char* known : {"--assets", "--data-dir", "--video", "--scene", "--screenshot",
                              "--frame-log", "--part", "--chapter", "--frames", "--window"}) {
        if (flag == known)
            return true;
    }
    return false;
}

// The value of a flag that takes one; false, with `error` set, for a value the flag refuses.
bool ParseValue(const std::string& flag, const std::string& text, Options& options,
                std::string& error) {
    if (flag == "--assets") {
        options.assets = text;
    } else if (flag == "--data-dir") {
        options.dataDir = text;
    } else if (flag == "--video") {
        options.video = text;
    } else if (flag == "--scene") {
        options.scene = text;
    } else if (flag == "--screenshot") {
        options.screenshot = text;
    } else if (flag == "--frame-log") {
        options.frameLog = text;
    } else if (flag == "--chapter") {
        options.launch.chapter = text;
    } else if (flag == "--part") {
        if (text != "main" && text != "bonus") {
            error = "--part takes main or bonus";
            return false;
        }
        options.launch.bonus = text == "bonus";
        options.launch.partGiven = true;
    } else if (flag == "--frames") {
        char* end = nullptr;
        long frames = std::strtol(text.c_str(), &end, 10);
        if (end == text.c_str() || *end != '\0' || frames <= 0 || frames > 1000000) {
            error = "--frames takes a positive whole number";
            return false;
        }
        options.frames = static_cast<int>(frames);
    } else if (flag == "--window") {
        int w = 0;
        int h = 0;
        char tail = 0;
        if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 360 || h < 640 ||
            w > 16384 || h > 16384) {
            error = "--window takes a size such as 450x800, at least 360x640";
            return false;
        }
        options.width = w;
        options.height = h;
    }
    return true;
}

bool ParseArguments(int argc, char** argv, Options& options, std::string& error) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--editor") {
            options.editor = true;
        } else if (flag == "--help" || flag == "-h") {
            std::fputs(kUsage, stdout);
            std::fputs(kHelp, stdout);
            std::exit(0);
        } else if (flag == "--version") {
            std::fputs("chatquest " CHATQUEST_VERSION "\n", stdout);
            std::exit(0);
        } else if (!TakesValue(flag)) {
            error = "unknown flag " + flag;
            return false;
        } else if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return false;
        } else if (!ParseValue(flag, args[++i], options, error)) {
            return false;
        }
    }
    if (!options.screenshot.empty() && options.frames == 0) {
        error = "--screenshot goes with --frames N";
        return false;
    }
    return true;
}

// The asset folder beside the source tree when the game runs from build/, the installed one
// when it runs from PREFIX/games, else ./assets.
std::filesystem::path DefaultAssets(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec) {
        exe = std::filesystem::absolute(argv0, ec);
    }
    const std::filesystem::path folder = exe.parent_path();
    for (const auto& candidate : {folder / "assets", folder.parent_path() / "assets",
                                  folder.parent_path() / "share" / "games" / "chatquest"}) {
        if (std::filesystem::is_directory(candidate / "fonts", ec)) {
            return candidate;
        }
    }
    return "assets";
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!ParseArguments(argc, argv, options, error)) {
        std::cerr << "chatquest: " << error << "\n" << kUsage;
        return 2;
    }
    if (auto message = engine::sdl::SdlBackend::MissingDisplayMessage(options.video)) {
        std::cerr << *message << "\n";
        return 2;
    }

    engine::Files::SetAssetsDir(options.assets.empty() ? DefaultAssets(argv[0]) : options.assets);
    std::filesystem::path data = options.dataDir;
    if (data.empty()) {
        data = engine::sdl::SdlBackend::UserDataFolder();
    }
    if (!data.empty()) {
        engine::Files::SetDataDir(data);
    }
    engine::Files::CreateDirectories(engine::Files::DataDir());
    engine::Log::OpenFile(engine::Files::DataPath("chatquest.log"));
    engine::Preferences::Open(engine::Files::DataPath("prefs.json"));
    engine::Device::SetSystemLanguage(engine::sdl::SdlBackend::SystemLanguage());
    engine::Device::SetEditor(options.editor);

    engine::sdl::SdlBackend backend;
    engine::sdl::BackendOptions backendOptions;
    backendOptions.videoDriver = options.video;
    backendOptions.width = options.width;
    backendOptions.height = options.height;
    backendOptions.icon = engine::Files::AssetPath("images/icon.png");
    backendOptions.frameLog = options.frameLog;
    const std::string scene = options.scene.empty() ? game::FirstScene() : options.scene;
    backendOptions.prefetchSprites = game::FirstFrameSprites(scene);
    if (!backend.Init(backendOptions)) {
        return 1;
    }
#ifdef __EMSCRIPTEN__
    engine::sdl::SpeakToThePage();
#endif
    game::RegisterScenes();
    std::string refused;
    if (!game::LaunchScene(scene, options.launch, &refused)) {
        std::cerr << "chatquest: " << refused << "\n";
        return 2;
    }
    backend.windowTitle = [] { return game::WindowTitle(); };
    int code = backend.Run(options.frames, options.screenshot);
    engine::Preferences::Flush();
    engine::Log::CloseFile();
    return code;
}
