#include "PlayCommand.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <string_view>
#include <system_error>

#include "CommandLine.h"
#include "PlaySession.h"
#include "app/Settings.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Sprite.h"
#include "scenes/Scenes.h"
#include "story/StringsProject.h"

namespace tools {

namespace {

namespace fs = std::filesystem;

// Accepts the text only when strtod consumes all of it: "12" passes, while "12x" stops at the x
// and fails. The copy supplies the terminating NUL that a string_view does not promise, and errno,
// cleared first, catches values out of a double's range.
bool ParseNumber(std::string_view text, double& out) {
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    out = std::strtod(copy.c_str(), &end);
    return !copy.empty() && end && *end == '\0' && errno == 0;
}

// A fresh data folder for a play that was given none.
fs::path TemporaryDataDir() {
    std::string pattern = (fs::temp_directory_path() / "chatquest-play-XXXXXX").string();
    // mkdtemp creates the folder and writes its final name over the six X's, hence the writable
    // buffer. An empty path tells the caller that it failed.
    if (!mkdtemp(pattern.data())) {
        return {};
    }
    return pattern;
}

// One flag's value into the options; false with a message when it does not fit the flag.
bool ParseValue(std::string_view flag, std::string_view value, PlayOptions& options,
                std::string& error) {
    auto refuse = [&error](const char* message) {
        error = message;
        return false;
    };
    double number = 0;
    if (flag == "--assets") {
        options.assets = value;
    } else if (flag == "--data-dir") {
        options.dataDir = value;
    } else if (flag == "--part") {
        if (value != "main" && value != "bonus")
            return refuse("--part takes main or bonus");
        options.bonus = value == "bonus";
    } else if (flag == "--minigames") {
        if (value == "solve")
            options.minigames = PlayOptions::Minigames::Solve;
        else if (value == "skip")
            options.minigames = PlayOptions::Minigames::Skip;
        else if (value == "wrong-first")
            options.minigames = PlayOptions::Minigames::WrongFirst;
        else if (value == "keys")
            options.minigames = PlayOptions::Minigames::Keys;
        else
            return refuse("--minigames takes solve, skip, wrong-first or keys");
    } else if (flag == "--chapter") {
        options.chapter = value;
    } else if (flag == "--choices") {
        if (!ParseChoiceList(value, options.choices))
            return refuse("--choices takes a list of 1 and 2, such as 1,2,1");
    } else if (flag == "--waits") {
        if (value != "skip" && value != "wait")
            return refuse("--waits takes skip or wait");
        options.skipWaits = value == "skip";
    } else if (flag == "--lang") {
        return ParseLanguage(value, options.lang, error);
    } else if (flag == "--max-seconds") {
        if (!ParseNumber(value, number) || number <= 0)
            return refuse("--max-seconds takes a positive number");
        options.maxSeconds = number;
    } else if (flag == "--exit-after-bubbles") {
        if (!ParseNumber(value, number) || number < 0 || number != static_cast<int>(number))
            return refuse("--exit-after-bubbles takes a whole number");
        options.exitAfterBubbles = static_cast<int>(number);
    } else {
        if (!ParseNumber(value, number) || number <= 0)
            return refuse("--speed takes a positive number");
        options.speed = static_cast<float>(number);
    }
    return true;
}

constexpr std::string_view VALUE_FLAGS[] = {"--assets",  "--data-dir",    "--part",
                                            "--chapter", "--choices",     "--waits",
                                            "--lang",    "--max-seconds", "--exit-after-bubbles",
                                            "--speed",   "--minigames"};

}  // namespace

bool PlayCommand::Parse(std::span<char*> args, PlayOptions& options, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view flag = args[i];
        if (flag == "--timestamps") {
            options.timestamps = true;
        } else if (flag == "--names") {
            options.names = true;
        } else if (std::find(std::begin(VALUE_FLAGS), std::end(VALUE_FLAGS), flag) !=
                   std::end(VALUE_FLAGS)) {
            if (i + 1 >= args.size()) {
                error = std::string(flag) + " needs a value";
                return false;
            }
            if (!ParseValue(flag, args[++i], options, error))
                return false;
        } else {
            error = "unknown argument \"" + std::string(flag) + "\"";
            return false;
        }
    }
    return true;
}

int PlayCommand::Run(const PlayOptions& options, std::ostream& out) {
    fs::path data = options.dataDir;
    const bool temporary = data.empty();
    if (temporary) {
        data = TemporaryDataDir();
        if (data.empty()) {
            std::cerr << "play: cannot make a temporary data folder\n";
            return 2;
        }
    }
    engine::Files::SetAssetsDir(options.assets);
    engine::Files::SetDataDir(data);
    engine::Files::CreateDirectories(data);
    engine::Preferences::Open(engine::Files::DataPath("prefs.json"));
    // Without --lang (or a stored choice) the table follows the device, as in the game.
    engine::Device::SetSystemLanguage(DeviceLocale(std::getenv("LANG"), std::getenv("LANGUAGE")));
    if (!options.lang.empty()) {
        game::StringsProject::SaveLanguage(options.lang);
    }
    if (options.speed) {
        engine::Preferences::SetFloat(game::Settings::MESSAGES_SPEED, *options.speed);
    }
    engine::Preferences::Flush();

    // The transcript is the chat's text and timing, whatever the bubbles measure or the pictures
    // show.
    engine::Fonts::UseApproximateMetrics();
    engine::Sprite::UseBlankImages();
    int code = 2;
    try {
        game::RegisterScenes();
        PlaySession session(options, out);
        code = session.Run();
    } catch (const std::exception& error) {
        std::cerr << "play: " << error.what() << '\n';
    }
    engine::Preferences::Flush();
    if (temporary) {
        std::error_code ignored;
        fs::remove_all(data, ignored);
    }
    return code;
}

std::string PlayCommand::DeviceLocale(const char* lang, const char* language) {
    // The backend takes the first entry of "LANG:LANGUAGE", each entry without its encoding or
    // modifier; "C" and empty entries name no language.
    std::string list = lang ? lang : "";
    if (language && *language)
        list += (list.empty() ? "" : ":") + std::string(language);
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        std::string entry = list.substr(start, end - start);
        entry = entry.substr(0, entry.find_first_of(".@"));
        if (!entry.empty() && entry != "C")
            return entry;
        start = end + 1;
    }
    return {};
}

int PlayCommand::Main(std::span<char*> args) {
    return CommandMain("play", USAGE, args, &Parse,
                       [](const PlayOptions& options) { return Run(options, std::cout); });
}

}  // namespace tools
