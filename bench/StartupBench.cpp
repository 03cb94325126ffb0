// Start-up of a new process to its first presented frame: the game to its menu, from a fresh
// data folder as a new player finds it, against a bare SDL program that opens the same libraries
// and presents one empty frame (this program, run with --bare). Both are run in turn, several
// times, headless (SDL's dummy driver and the software renderer) and in a real X window with the
// GL renderer (a private Xvfb server, whose GL is Mesa's software rasteriser); the budgets take
// the difference of the medians. The game says when it drew through its frame log.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Budget.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 15;
constexpr auto kPatience = std::chrono::seconds(20);

double Now() {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// The bare program: what any SDL game does before its first frame, and nothing more.
int BareFirstPresent(bool headless) {
    if (headless) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    TTF_Init();
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 450, 800,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    const Uint32 kind = headless ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, kind | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) {
        std::fprintf(stderr, "bare: no renderer: %s\n", SDL_GetError());
        return 1;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048);
        Mix_Init(MIX_INIT_OGG);
    }
    SDL_SetRenderDrawColor(renderer, 0x0F, 0x14, 0x19, 0xFF);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    std::printf("%.6f\n", Now());
    std::fflush(stdout);
    Mix_CloseAudio();
    SDL_Quit();
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Child processes
// ---------------------------------------------------------------------------------------------

struct Child {
    pid_t pid = -1;
    int out = -1;  // the child's standard output, when it was asked for
};

std::optional<Child> Spawn(const std::vector<std::string>& args,
                           const std::vector<std::string>& environment, bool readOutput) {
    int pipeFds[2] = {-1, -1};
    if (readOutput && pipe2(pipeFds, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (readOutput) {
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    Child child;
    const int failed =
        posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (readOutput) {
        close(pipeFds[1]);
        child.out = pipeFds[0];
    }
    if (failed != 0) {
        if (child.out >= 0) {
            close(child.out);
        }
        return std::nullopt;
    }
    return child;
}

void Reap(Child& child, bool stop) {
    if (stop) {
        kill(child.pid, SIGTERM);
    }
    int status = 0;
    for (int i = 0; i < 500 && waitpid(child.pid, &status, WNOHANG) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (waitpid(child.pid, &status, WNOHANG) == 0) {
        kill(child.pid, SIGKILL);
        waitpid(child.pid, &status, 0);
    }
    if (child.out >= 0) {
        close(child.out);
    }
}

// The environment of the programs measured: one display or none, and the silent audio device
// (the machines this runs on need not have a sound card; both programs get the same).
std::vector<std::string> ChildEnvironment(const std::string& display) {
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("SDL_VIDEODRIVER=", 0) != 0 &&
            entry.rfind("SDL_AUDIODRIVER=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0) {
            environment.push_back(entry);
        }
    }
    environment.push_back("SDL_AUDIODRIVER=dummy");
    if (display.empty()) {
        environment.push_back("SDL_VIDEODRIVER=dummy");
    } else {
        environment.push_back("DISPLAY=" + display);
    }
    return environment;
}

// Seconds from the spawn to the bare program's first present.
std::optional<double> RunBare(const std::string& self, const std::string& display) {
    const double start = Now();
    std::optional<Child> child = Spawn({self, "--bare", display.empty() ? "headless" : "window"},
                                       ChildEnvironment(display), true);
    if (!child) {
        return std::nullopt;
    }
    std::string line;
    char c = 0;
    while (read(child->out, &c, 1) == 1 && c != '\n') {
        line += c;
    }
    Reap(*child, false);
    if (line.empty()) {
        return std::nullopt;
    }
    return std::strtod(line.c_str(), nullptr) - start;
}

// Seconds from the spawn to the game's first frame drawn, from a data folder of its own.
std::optional<double> RunGame(const std::string& game, const std::string& display,
                              const fs::path& data) {
    fs::remove_all(data);
    fs::create_directories(data);
    const fs::path log = data / "frames.log";
    std::vector<std::string> args = {game, "--data-dir", data.string(), "--frame-log",
                                     log.string()};
    if (display.empty()) {
        args.insert(args.end(), {"--video", "dummy"});
    }
    const double start = Now();
    std::optional<Child> child = Spawn(args, ChildEnvironment(display), false);
    if (!child) {
        return std::nullopt;
    }
    std::optional<double> drawn;
    const auto deadline = Clock::now() + kPatience;
    while (!drawn && Clock::now() < deadline) {
        std::ifstream in(log);
        std::string line;
        if (std::getline(in, line) && !in.eof()) {
            drawn = std::strtod(line.c_str(), nullptr) - start;
            break;
        }
        if (waitpid(child->pid, nullptr, WNOHANG) == child->pid) {
            child->pid = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (child->pid > 0) {
        Reap(*child, true);
    }
    return drawn;
}

// ---------------------------------------------------------------------------------------------
// The X server
// ---------------------------------------------------------------------------------------------

class PrivateDisplay {
public:
    PrivateDisplay() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) {
            return;
        }
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {"/usr/bin/Xvfb", "-displayfd", fd,   "-screen", "0",
                                         "1280x800x24",   "-nolisten",  "tcp"};
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        // The server writes its display number to this end: it must stay open in the child.
        posix_spawn_file_actions_adddup2(&actions, fds[1], fds[1]);
        const bool started =
            access(argv[0], X_OK) == 0 &&
            posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (!started) {
            pid_ = -1;
            close(fds[0]);
            return;
        }
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(fds[0]);
        if (!number.empty()) {
            name_ = ":" + number;
        }
    }
    ~PrivateDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// ---------------------------------------------------------------------------------------------
// The cases
// ---------------------------------------------------------------------------------------------

fs::path SelfPath() {
    std::error_code error;
    return fs::canonical("/proc/self/exe", error);
}

// The game built beside the benches, unless CHATQUEST_GAME names another.
std::string GamePath() {
    if (const char* given = std::getenv("CHATQUEST_GAME"); given != nullptr && given[0] != '\0') {
        return given;
    }
    return (SelfPath().parent_path() / "chatquest").string();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void Compare(benchmark::State& state, const std::string& display, const std::string& label) {
    const std::string game = GamePath();
    if (access(game.c_str(), X_OK) != 0) {
        state.SkipWithError(("no game at " + game).c_str());
        return;
    }
    std::string pattern = (fs::temp_directory_path() / "chatquest-start-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path data = fs::path(pattern) / "data";
    const std::string self = SelfPath().string();
    std::vector<double> bare;
    std::vector<double> menu;
    for (auto _ : state) {
        // In turn, so that both meet the same load on a shared machine.
        const std::optional<double> b = RunBare(self, display);
        const std::optional<double> g = RunGame(game, display, data);
        if (!b || !g) {
            state.SkipWithError(b ? "the game drew no frame"
                                  : "the bare program presented nothing");
            break;
        }
        bare.push_back(*b);
        menu.push_back(*g);
        state.SetIterationTime(*g);
    }
    fs::remove_all(pattern);
    if (bare.empty()) {
        return;
    }
    bench::Seconds()[label + " bare"] = Median(bare);
    bench::Seconds()[label + " menu"] = Median(menu);
    state.counters["bare_ms"] = Median(bare) * 1e3;
    state.counters["menu_ms"] = Median(menu) * 1e3;
    state.counters["beyond_ms"] = (Median(menu) - Median(bare)) * 1e3;
}

void Headless(benchmark::State& state) {
    Compare(state, "", "headless");
}

void WindowOnX(benchmark::State& state) {
    const PrivateDisplay display;
    if (display.name().empty()) {
        state.SkipWithError("no X server (Xvfb) could be started");
        return;
    }
    Compare(state, display.name(), "x11");
}

BENCHMARK(Headless)->Iterations(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(WindowOnX)->Iterations(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--bare") == 0) {
        return BareFirstPresent(std::strcmp(argv[2], "headless") == 0);
    }
    using K = bench::Budget::Kind;
    return bench::RunWithBudgets(argc, argv,
                                 {{"start to the menu's first frame, headless, beyond bare SDL",
                                   "headless menu : headless bare", 0.025, K::Difference},
                                  {"start to the menu's first frame on X (GL), beyond bare SDL",
                                   "x11 menu : x11 bare", 0.025, K::Difference}});
}
