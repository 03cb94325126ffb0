#include "ScenarioCommand.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "CommandLine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/ScriptedPlayer.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "scenes/Scenes.h"
#include "story/StringsProject.h"

namespace tools {

namespace {

// A step that waits longer than a day would run for ever in effect: no scenario needs it.
constexpr double kMaxSeconds = 24 * 60 * 60;

namespace fs = std::filesystem;
using engine::GameObject;

struct Segment {
    std::string name;   // "*": any name
    int index = -1;     // NAME[i]: the i-th child of that name
    bool last = false;  // NAME[last]: the last one
};

std::vector<Segment> Split(std::string_view path) {
    std::vector<Segment> segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos)
            slash = path.size();
        Segment segment{std::string(path.substr(start, slash - start))};
        const std::size_t open = segment.name.rfind('[');
        if (open != std::string::npos && segment.name.back() == ']') {
            segment.last = segment.name.compare(open, std::string::npos, "[last]") == 0;
            segment.index = segment.last ? -1 : std::atoi(segment.name.c_str() + open + 1);
            segment.name.resize(open);
        }
        segments.push_back(segment);
        start = slash + 1;
    }
    return segments;
}

bool Matches(const GameObject* object, const Segment& segment) {
    auto named = [&segment](const GameObject* o) {
        return segment.name == "*" || o->name == segment.name;
    };
    if (!named(object))
        return false;
    if (segment.index < 0 && !segment.last)
        return true;
    const GameObject* parent = object->parent();
    if (!parent)
        return segment.index == 0 || segment.last;
    int seen = 0;
    const GameObject* lastSeen = nullptr;
    for (const GameObject* child : parent->children()) {
        if (!named(child))
            continue;
        if (child == object && !segment.last)
            return seen == segment.index;
        lastSeen = child;
        ++seen;
    }
    return segment.last && lastSeen == object;
}

// Whether the object's path ends with the segments (or is exactly them, when `whole`).
bool EndsWith(const GameObject* object, const std::vector<Segment>& segments, bool whole) {
    for (std::size_t i = segments.size(); i-- > 0;) {
        if (!object || !Matches(object, segments[i]))
            return false;
        object = object->parent();
    }
    return !whole || object == nullptr;
}

void Collect(GameObject* object, std::vector<GameObject*>& out) {
    out.push_back(object);
    for (GameObject* child : object->children()) Collect(child, out);
}

std::string PathOf(const GameObject* object) {
    std::string path = object->name;
    for (const GameObject* p = object->parent(); p; p = p->parent()) path = p->name + "/" + path;
    return path;
}

class Runner {
public:
    explicit Runner(std::ostream& out) : out_(out) {}

    // Empty when the step passed, else why not.
    std::string Run(const std::string& line);

private:
    std::string Resolve(const std::string& path, GameObject*& found);
    // The steps that name no object; none for a step that does.
    std::optional<std::string> RunWithoutPath(const std::string& verb, std::istringstream& words,
                                              const std::string& line);
    std::string Advance(std::istringstream& words);
    std::string Key(std::istringstream& words);
    std::string Touch(std::istringstream& words);
    std::string Screenshot(std::istringstream& words);
    std::string UntilActive(const std::string& path, std::istringstream& words);
    // The steps on the object a path names.
    std::string RunOnObject(const std::string& verb, std::istringstream& words,
                            const std::string& line, GameObject& named);
    std::string Choose(GameObject& named, const std::string& option);
    std::string ExpectHit(GameObject& named, std::istringstream& words);

    std::ostream& out_;
    engine::ScriptedPlayer player_{[] {
        engine::ScriptedPlayer::Options options;
        options.frameSeconds = 1.0 / 60.0;
        return options;
    }()};
};

std::string Runner::Resolve(const std::string& path, GameObject*& found) {
    found = nullptr;
    std::vector<GameObject*> all;
    for (GameObject* root : engine::SceneManager::RootObjects()) Collect(root, all);
    for (GameObject* root : engine::SceneManager::PersistentRoot()->children()) Collect(root, all);
    const std::vector<Segment> segments = Split(path);
    std::vector<GameObject*> whole, active, any;
    for (GameObject* object : all) {
        if (EndsWith(object, segments, true))
            whole.push_back(object);
        if (EndsWith(object, segments, false)) {
            any.push_back(object);
            if (object->activeInHierarchy())
                active.push_back(object);
        }
    }
    if (whole.size() == 1) {
        found = whole.front();
        return {};
    }
    if (active.size() == 1) {
        found = active.front();
        return {};
    }
    if (active.empty() && any.size() == 1) {
        found = any.front();
        return {};
    }
    if (any.empty())
        return "no object at \"" + path + "\"";
    std::string list;
    for (GameObject* object : active.empty() ? any : active) list += "\n    " + PathOf(object);
    return "\"" + path + "\" is ambiguous, it matches:" + list;
}

namespace {

// The text of a step after its first `skip` words, as written.
std::string TextAfter(const std::string& line, int skip) {
    std::size_t at = 0;
    for (int i = 0; i < skip; ++i) {
        at = line.find_first_not_of(' ', at);
        at = line.find(' ', at);
        if (at == std::string::npos)
            return std::string();
    }
    return line.substr(at + 1);
}

}  // namespace

std::string Runner::Run(const std::string& line) {
    std::istringstream words(line);
    std::string verb, path;
    words >> verb;
    if (std::optional<std::string> why = RunWithoutPath(verb, words, line))
        return *why;
    words >> path;
    if (path.empty())
        return verb + " needs a path";
    if (verb == "until-active")
        return UntilActive(path, words);
    GameObject* object = nullptr;
    if (std::string why = Resolve(path, object); !why.empty())
        return why;
    return RunOnObject(verb, words, line, *object);
}

std::optional<std::string> Runner::RunWithoutPath(const std::string& verb,
                                                  std::istringstream& words,
                                                  const std::string& line) {
    if (verb == "scene") {
        std::string name;
        words >> name;
        return player_.LoadScene(name) ? "" : player_.lastError();
    }
    if (verb == "advance")
        return Advance(words);
    if (verb == "key")
        return Key(words);
    if (verb == "touch")
        return Touch(words);
    if (verb == "type") {
        player_.Type(TextAfter(line, 1));
        return std::string();
    }
    if (verb == "screenshot")
        return Screenshot(words);
    return std::nullopt;
}

std::string Runner::Advance(std::istringstream& words) {
    double seconds = 0;
    if (!(words >> seconds) || !(seconds >= 0))
        return "advance takes a number of seconds";
    if (seconds > kMaxSeconds)
        return "advance takes at most " + std::to_string(int(kMaxSeconds)) + " seconds";
    player_.Advance(seconds);
    return {};
}

std::string Runner::Key(std::istringstream& words) {
    std::string name;
    words >> name;
    static const std::pair<const char*, engine::Key> keys[] = {
        {"Escape", engine::Key::Escape}, {"S", engine::Key::S},    {"Space", engine::Key::Space},
        {"Enter", engine::Key::Return},  {"1", engine::Key::Num1}, {"2", engine::Key::Num2}};
    const auto* found = std::find_if(std::begin(keys), std::end(keys),
                                     [&](const auto& k) { return name == k.first; });
    if (found == std::end(keys))
        return "key takes Escape, S, Space, Enter, 1 or 2";
    const engine::Key key = found->second;
    player_.PressKey(key);
    return {};
}

// An empty file in the data folder, such as a marker the game looks for at start.
std::string Runner::Touch(std::istringstream& words) {
    std::string name;
    words >> name;
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return "touch takes a file name of the data folder";
    std::ofstream(engine::Files::DataPath(name), std::ios::app);
    return engine::Files::Exists(engine::Files::DataPath(name)) ? "" : "cannot make " + name;
}

// SHOT.png [WxH]: at the canvas's own size unless a window size is given.
std::string Runner::Screenshot(std::istringstream& words) {
    std::string path;
    std::string size;
    words >> path >> size;
    int width = 720, height = 1280;
    if (!size.empty()) {
        char x = 0;
        std::istringstream parts(size);
        if (!(parts >> width >> x >> height) || x != 'x' || width < 1 || height < 1 ||
            width > 4096 || height > 4096)
            return "screenshot takes FILE [WxH], a size up to 4096x4096";
    }
    return player_.Screenshot(path, width, height) ? "" : player_.lastError();
}

std::string Runner::UntilActive(const std::string& path, std::istringstream& words) {
    GameObject* object = nullptr;
    double limit = 10;
    words >> limit;
    if (!(limit >= 0 && limit <= kMaxSeconds))
        return "until-active takes at most " + std::to_string(int(kMaxSeconds)) + " seconds";
    const double end = engine::Time::time() + limit;
    while (true) {
        if (Resolve(path, object).empty() && object->activeInHierarchy())
            return {};
        if (engine::Time::time() >= end)
            return "\"" + path + "\" not active after " + std::to_string(limit) + " s";
        player_.Frames(1);
    }
}

std::string Runner::RunOnObject(const std::string& verb, std::istringstream& words,
                                const std::string& line, GameObject& named) {
    GameObject* object = &named;
    if (verb == "click")
        return player_.Click(object) ? "" : player_.lastError();
    if (verb == "drag") {
        float dx = 0, dy = 0;
        if (!(words >> dx >> dy))
            return "drag takes PATH DX DY";
        engine::Vec2 from;
        if (!player_.CenterOf(object, from))
            return player_.lastError();
        player_.Drag(from, from + engine::Vec2{dx, dy});
        return {};
    }
    if (verb == "choose")
        return Choose(*object, TextAfter(line, 2));
    if (verb == "expect-hit")
        return ExpectHit(*object, words);
    if (verb == "expect-active")
        return object->activeInHierarchy() ? "" : "\"" + PathOf(object) + "\" is inactive";
    if (verb == "expect-inactive")
        return !object->activeInHierarchy() ? "" : "\"" + PathOf(object) + "\" is active";
    if (verb == "expect-text") {
        const std::string want = TextAfter(line, 2);
        // Read from the object found: its full path may name a sibling of the same name.
        const engine::Text* text = object->GetComponent<engine::Text>();
        if (!text)
            text = object->GetComponentInChildren<engine::Text>(true);
        if (!text)
            return "no Text at \"" + PathOf(object) + "\"";
        const std::string got = text->text;
        return got == want ? "" : "text differs: \"" + got + "\", expected \"" + want + "\"";
    }
    return "unknown step \"" + verb + "\"";
}

// Opens the drop-down and taps the option of that text, as a player would.
std::string Runner::Choose(GameObject& named, const std::string& option) {
    GameObject* object = &named;
    auto* dropdown = object->GetComponent<engine::Dropdown>();
    if (!dropdown)
        return "\"" + PathOf(object) + "\" is no drop-down";
    if (!player_.Click(object))
        return player_.lastError();
    GameObject* list = dropdown->ListObject();
    if (!list)
        return "the drop-down did not open";
    for (std::size_t i = 0; i < dropdown->options.size(); ++i) {
        if (dropdown->options[i] == option) {
            GameObject* item = list->Find("Panel/Item " + std::to_string(i));
            return item && player_.Click(item) ? "" : "cannot tap \"" + option + "\"";
        }
    }
    return "no option \"" + option + "\"";
}

// What a tap at the object's centre lands on: OWNER or something inside it.
std::string Runner::ExpectHit(GameObject& named, std::istringstream& words) {
    GameObject* object = &named;
    std::string ownerPath;
    words >> ownerPath;
    GameObject* owner = nullptr;
    if (ownerPath.empty())
        return "expect-hit takes PATH OWNER";
    if (std::string why = Resolve(ownerPath, owner); !why.empty())
        return why;
    engine::Vec2 centre;
    if (!player_.CenterOf(object, centre))
        return player_.lastError();
    const engine::Graphic* hit = engine::EventSystem::Raycast(centre);
    GameObject* target = hit ? hit->gameObject() : nullptr;
    if (target && (target == owner || target->IsChildOf(owner)))
        return {};
    return "a tap on \"" + PathOf(object) + "\" lands on " +
           (target ? "\"" + PathOf(target) + "\"" : std::string("nothing")) + ", not in \"" +
           PathOf(owner) + "\"";
}

fs::path TemporaryDataDir() {
    std::string pattern = (fs::temp_directory_path() / "chatquest-scenario-XXXXXX").string();
    return mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

// Each step of the file in order, stopping at the first that fails: 0, or 1 naming its line.
int RunSteps(std::istream& in, const fs::path& file) {
    Runner runner(std::cout);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        line = line.substr(first);
        std::cout << number << ": " << line << '\n';
        const std::string why = runner.Run(line);
        if (!why.empty()) {
            std::cerr << file.string() << ":" << number << ": " << why << '\n';
            return 1;
        }
    }
    return 0;
}

}  // namespace

bool ScenarioCommand::Parse(std::span<char*> args, ScenarioOptions& options, std::string& error) {
    ArgumentReader reader(args);
    while (reader.Next()) {
        const std::string_view arg = reader.Current();
        std::string value;
        if (arg == "--assets" || arg == "--data-dir" || arg == "--lang") {
            if (!reader.TakeValue(value, error))
                return false;
            if (arg == "--assets")
                options.assets = value;
            else if (arg == "--data-dir")
                options.dataDir = value;
            else if (!ParseLanguage(value, options.lang, error))
                return false;
        } else if (arg == "--editor") {
            options.editor = true;
        } else if (options.file.empty() && !arg.starts_with("--")) {
            options.file = std::string(arg);
        } else {
            return reader.Unknown(error);
        }
    }
    if (options.file.empty()) {
        error = "which scenario file?";
        return false;
    }
    return true;
}

int ScenarioCommand::Run(const ScenarioOptions& options) {
    std::ifstream in(options.file);
    if (!in) {
        std::cerr << "scenario: cannot read \"" << options.file.string() << "\"\n" << USAGE;
        return 2;
    }
    fs::path data = options.dataDir;
    const bool temporary = data.empty();
    if (temporary && (data = TemporaryDataDir()).empty()) {
        std::cerr << "scenario: cannot make a temporary data folder\n";
        return 2;
    }
    engine::Files::SetAssetsDir(options.assets);
    engine::Files::SetDataDir(data);
    engine::Files::CreateDirectories(data);
    engine::Preferences::Open(engine::Files::DataPath("prefs.json"));
    engine::Device::SetSystemLanguage("en");
    engine::Device::SetEditor(options.editor);
    if (!options.lang.empty())
        game::StringsProject::SaveLanguage(options.lang);
    engine::Preferences::Flush();
    if (InstallLook)
        InstallLook(options.assets / "fonts");
    if (!engine::Fonts::HasRealProvider())
        engine::Fonts::UseApproximateMetrics();
    game::RegisterScenes();

    const int code = RunSteps(in, options.file);
    engine::Preferences::Flush();
    if (temporary) {
        std::error_code ignored;
        fs::remove_all(data, ignored);
    }
    return code;
}

int ScenarioCommand::Main(std::span<char*> args) {
    return CommandMain("scenario", USAGE, args, &Parse,
                       [](const ScenarioOptions& options) { return Run(options); });
}

}  // namespace tools
