// Start-up to the first presented frame of the chat scene, headless on the software renderer and
// SDL's dummy audio device, against a bare SDL program that opens the same libraries and presents
// one empty frame. Each run starts from a fresh data folder, as a new player would.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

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
#include "quest/Music.h"
#include "quest/Quest.h"
#include "save/BaseSave.h"
#include "scenes/QuestScene.h"
#include "scenes/Scenes.h"

namespace {

namespace fs = std::filesystem;

void Headless() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Log::SetStderrEnabled(getenv("BENCH_LOG") != nullptr);
    if (!fs::exists(engine::Files::AssetsDir() / "fonts")) {
        engine::Files::SetAssetsDir("assets");
    }
}

// What a new start of the program would find, the files on disk aside.
void ResetProcess() {
    engine::Runtime::ResetForTests();
    engine::EventSystem::Reset();
    engine::AudioMixer::ResetForTests();
    engine::AudioClip::ClearCache();
    engine::Preferences::ResetForTests();
    game::GameApplication::ResetForTests();
    game::PlayerNotices::ResetForTests();
    game::BaseSave::ResetForTests();
    game::Music::ResetForTests();
}

void BareSdlFirstPresent(benchmark::State& state) {
    Headless();
    bench::Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        TTF_Init();
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        SDL_InitSubSystem(SDL_INIT_AUDIO);
        const bool audio = Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) == 0;
        Mix_Init(MIX_INIT_OGG);
        SDL_Window* window =
            SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 450, 800, 0);
        SDL_Renderer* renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
        SDL_SetRenderDrawColor(renderer, 0x0F, 0x14, 0x19, 0xFF);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        watch.Stop();
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        if (audio) {
            Mix_CloseAudio();
        }
        Mix_Quit();
        IMG_Quit();
        TTF_Quit();
        SDL_Quit();
    }
    watch.Record("bare");
    watch.Show(state, "first_present_ms");
}

void ChatSceneFirstPresent(benchmark::State& state) {
    Headless();
    std::string pattern = (fs::temp_directory_path() / "chatquest-startup-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path data = fs::path(pattern) / "data";
    bench::Stopwatch watch;
    for (auto _ : state) {
        fs::remove_all(data);
        ResetProcess();
        watch.Start();
        // As the game's main does for --scene Quest.
        engine::Files::SetDataDir(data);
        engine::Files::CreateDirectories(data);
        engine::Preferences::Open(engine::Files::DataPath("prefs.json"));
        engine::sdl::SdlBackend backend;
        engine::sdl::BackendOptions options;
        options.videoDriver = "dummy";
        if (!backend.Init(options)) {
            state.SkipWithError("no headless window");
            break;
        }
        game::RegisterScenes();
        game::LaunchScene(game::QuestScene::NAME, game::StoryLaunch{});
        engine::Runtime& runtime = engine::Runtime::Instance();
        bool shown = false;
        runtime.SetRenderHook([&] {
            backend.RenderFrame();
            shown = engine::FindObjectOfType<game::Quest>() != nullptr;
        });
        for (int frame = 0; frame < 10 && !shown; ++frame) {
            runtime.Tick(1.0 / 60.0);
        }
        watch.Stop();
        runtime.SetRenderHook(nullptr);
        ResetProcess();
        backend.Shutdown();
        if (!shown) {
            state.SkipWithError("the chat scene was never presented");
            break;
        }
    }
    watch.Record("chat");
    watch.Show(state, "first_present_ms");
    fs::remove_all(pattern);
}

BENCHMARK(BareSdlFirstPresent)->Unit(benchmark::kMillisecond);
BENCHMARK(ChatSceneFirstPresent)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    using K = bench::Budget::Kind;
    return bench::RunWithBudgets(argc, argv,
                                 {{"start to the chat scene's first present, beyond bare SDL",
                                   "chat : bare", 0.050, K::Difference}});
}
