// Resuming a long saved run: a journal of 5,000 records across the ten chapters of the main part,
// against one of 30 lines, from the launch of the chat scene to the first frame drawn and
// presented that shows its newest line, headless on the software renderer as the game draws it.
// Each resume runs in a fresh process, as a player's does: nothing is warm but the files the system
// keeps in memory.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSave.h"
#include "Budget.h"
#include "app/GameApplication.h"
#include "app/PlayerNotices.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "quest/MessageList.h"
#include "quest/Music.h"
#include "save/BaseSave.h"
#include "save/MainPartQuestSave.h"
#include "scenes/QuestScene.h"
#include "scenes/Scenes.h"
#include "story/Dialogue.h"

namespace {

namespace fs = std::filesystem;

std::string& SelfPath() {
    static std::string path;
    return path;
}

const std::string& Self() {
    return SelfPath();
}

// The live bubbles of the chat, or none while the quest scene is not up.
std::size_t ChatBubbles() {
    auto* list = engine::FindObjectOfType<game::MessageList>();
    return list ? list->Bubbles().size() : 0;
}

// The chat shows where it is: its newest row has its bubble.
bool NewestRowShown() {
    auto* list = engine::FindObjectOfType<game::MessageList>();
    return list && !list->Rows().empty() && list->Rows().back().bubble != nullptr;
}

void Headless() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Log::SetStderrEnabled(getenv("BENCH_LOG") != nullptr);
    if (!fs::exists(engine::Files::AssetsDir() / "Chapter1.json")) {
        engine::Files::SetAssetsDir("assets");
    }
}

// In a child: the save of `records` lines in the data folder `dir`.
int WriteChild(int records, const char* dir) {
    Headless();
    engine::Files::SetDataDir(dir);
    engine::Preferences::Open(engine::Files::DataPath("prefs.json"));
    benchsave::WriteSave(records);
    engine::Preferences::Flush();
    return 0;
}

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// In a fresh child: the saved chat of `dir` resumed, from the launch of the chat scene to its
// first frame that shows the newest row; prints the seconds of this thread's processor time (on a
// shared machine the wall clock counts the others), the wall-clock seconds and the bubbles shown.
int ResumeChild(const char* dir) {
    Headless();
    engine::Files::SetDataDir(dir);
    engine::sdl::SdlBackend backend;
    engine::sdl::BackendOptions options;
    options.videoDriver = "dummy";
    if (!backend.Init(options)) {
        return 1;
    }
    engine::Preferences::Open(engine::Files::DataPath("prefs.json"));
    game::RegisterScenes();
    engine::Runtime& runtime = engine::Runtime::Instance();
    bool drawn = false;
    runtime.SetRenderHook([&] {
        backend.RenderFrame();
        drawn = NewestRowShown();
    });
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadSeconds();
    game::LaunchScene(game::QuestScene::NAME, game::StoryLaunch{});
    for (int frame = 0; frame < 10 && !drawn; ++frame) {
        runtime.Tick(1.0 / 60.0);
    }
    const double cpu = ThreadSeconds() - cpuStart;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!drawn) {
        return 1;
    }
    std::printf("%.9f %.9f %zu\n", cpu, wall, ChatBubbles());
    std::fflush(stdout);
    // A fresh process is what is measured: nothing of the tear-down counts.
    std::_Exit(0);
}

// Runs this program again with `arguments`; false when it fails. Its first line goes to `line`.
bool RunChild(const std::string& arguments, std::string* line = nullptr) {
    const std::string command = "'" + Self() + "' " + arguments;
    FILE* child = popen(command.c_str(), "r");
    if (child == nullptr) {
        return false;
    }
    char buffer[256] = {};
    const bool read = std::fgets(buffer, sizeof buffer, child) != nullptr;
    if (line != nullptr) {
        *line = read ? buffer : "";
    }
    return pclose(child) == 0;
}

void ResumeToFirstFrame(benchmark::State& state) {
    const int counts[] = {30, 5000};
    std::vector<std::string> dirs;
    for (const int records : counts) {
        std::string pattern = (fs::temp_directory_path() / "chatquest-resume-XXXXXX").string();
        if (!mkdtemp(pattern.data()) ||
            !RunChild("--write " + std::to_string(records) + " '" + pattern + "'")) {
            state.SkipWithError("the save could not be written");
            return;
        }
        dirs.push_back(pattern);
    }
    constexpr int kRuns = 9;
    std::vector<double> seconds[2];
    std::vector<double> walls[2];
    std::size_t bubbles[2] = {0, 0};
    for (auto _ : state) {
        // Side by side, so that both see the same load of a shared machine.
        for (int run = 0; run < kRuns; ++run) {
            for (std::size_t i = 0; i < 2; ++i) {
                std::string line;
                double s = 0.0;
                double w = 0.0;
                if (!RunChild("--resume '" + dirs[i] + "'", &line) ||
                    std::sscanf(line.c_str(), "%lf %lf %zu", &s, &w, &bubbles[i]) != 3) {
                    state.SkipWithError("the resumed chat was never drawn");
                    break;
                }
                seconds[i].push_back(s);
                walls[i].push_back(w);
            }
        }
    }
    for (std::size_t i = 0; i < 2; ++i) {
        if (seconds[i].empty()) {
            continue;
        }
        std::sort(seconds[i].begin(), seconds[i].end());
        std::sort(walls[i].begin(), walls[i].end());
        const double median = seconds[i][seconds[i].size() / 2];
        const std::string name = std::to_string(counts[i]);
        bench::Seconds()["resume/" + name] = median;
        state.counters["cpu_ms_" + name] = median * 1e3;
        state.counters["wall_ms_" + name] = walls[i][walls[i].size() / 2] * 1e3;
        state.counters["bubbles_" + name] = static_cast<double>(bubbles[i]);
    }
    for (const std::string& dir : dirs) {
        fs::remove_all(dir);
    }
}
BENCHMARK(ResumeToFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    SelfPath() = argv[0];
    if (argc == 4 && std::string(argv[1]) == "--write") {
        return WriteChild(std::atoi(argv[2]), argv[3]);
    }
    if (argc == 3 && std::string(argv[1]) == "--resume") {
        return ResumeChild(argv[2]);
    }
    using K = bench::Budget::Kind;
    return bench::RunWithBudgets(argc, argv,
                                 {{"resume, cold: 5,000 records beyond 30, CPU",
                                   "resume/5000 : resume/30", 0.020, K::Difference}});
}
