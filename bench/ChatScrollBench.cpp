// Reading back through a whole chat, as a fast fling moves it, from the newest line to the first
// and down again, each frame run and drawn with the software renderer: the chat the quest scene
// builds holding 10,000 bubbles, and the game's own chat resumed from a 5,000-record save, whose
// history comes back in batches as the view nears its top. The slowest frame must stay under two
// frames of a 60 Hz display.
#include <SDL.h>
#include <stdlib.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchChat.h"
#include "BenchSave.h"
#include "Budget.h"
#include "app/StoryLaunch.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Preferences.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "quest/MessageList.h"
#include "scenes/QuestScene.h"
#include "scenes/Scenes.h"

namespace {

using namespace engine;

// Canvas pixels per frame: a fling of about 24,000 pixels a second.
constexpr float kStep = 400.0f;

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void Record(std::vector<double>& times, const std::string& name, benchmark::State& state) {
    std::sort(times.begin(), times.end());
    if (times.empty()) {
        return;
    }
    bench::Seconds()["scroll slowest/" + name] = times.back();
    bench::Seconds()["scroll p99/" + name] =
        times[std::min(times.size() - 1, times.size() * 99 / 100)];
    state.counters["frames"] = static_cast<double>(times.size());
    state.counters["slowest_ms"] = times.back() * 1e3;
}

void ChatScrollBack(benchmark::State& state) {
    const int bubbles = static_cast<int>(state.range(0));
    game::MessageList* chat = benchchat::MakeChat(bubbles);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 450, 800, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    RectTransform* content = chat->Container();
    const float hidden = content->size().y - chat->Viewport()->size().y;
    const float bottom = content->anchoredPosition().y;
    std::vector<double> times;
    auto frame = [&](float y) {
        const double start = ThreadSeconds();
        content->SetAnchoredPositionY(y);
        Runtime::Instance().Tick(benchchat::kFrame);
        const DrawList list = sdl::BuildFrameList(renderer);
        SDL_RenderClear(renderer);
        sdl::RenderDrawList(renderer, list);
        SDL_RenderFlush(renderer);
        times.push_back(ThreadSeconds() - start);
    };
    for (auto _ : state) {
        // Up to the first line, then down to the newest.
        for (float moved = 0.0f; moved < hidden; moved += kStep) {
            frame(bottom - moved);
        }
        for (float moved = hidden; moved > 0.0f; moved -= kStep) {
            frame(bottom - moved);
        }
        frame(bottom);
    }
    Record(times, std::to_string(bubbles), state);
    sdl::ReleaseRendererCaches(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    Runtime::ResetForTests();
}

// The game's chat scene resumed from a long save, drawn by the game's own backend.
void ResumedChatScrollBack(benchmark::State& state) {
    namespace fs = std::filesystem;
    std::string dir = (fs::temp_directory_path() / "chatquest-scroll-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    benchchat::EnsureFonts();
    Runtime::ResetForTests();
    Files::SetDataDir(dir);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Preferences::Open(Files::DataPath("prefs.json"));
    benchsave::WriteSave(5000);
    sdl::SdlBackend backend;
    sdl::BackendOptions options;
    options.videoDriver = "dummy";
    if (!backend.Init(options)) {
        state.SkipWithError("no headless window");
        return;
    }
    game::RegisterScenes();
    Runtime& runtime = Runtime::Instance();
    runtime.SetRenderHook([&] { backend.RenderFrame(); });
    game::LaunchScene(game::QuestScene::NAME, game::StoryLaunch{});
    for (int i = 0; i < 30; ++i) {
        runtime.Tick(benchchat::kFrame);
    }
    auto* chat = FindObjectOfType<game::MessageList>();
    if (!chat) {
        state.SkipWithError("the chat did not open");
        return;
    }
    RectTransform* content = chat->Container();
    const float view = chat->Viewport()->size().y;
    std::vector<double> times;
    auto frame = [&](float y) {
        const double start = ThreadSeconds();
        content->SetAnchoredPositionY(y);
        runtime.Tick(benchchat::kFrame);
        times.push_back(ThreadSeconds() - start);
    };
    for (auto _ : state) {
        // Up while there is more above or more to come back, then down to the newest line.
        // The list's top edge is at the view's top when its position is minus its height.
        for (float y = content->anchoredPosition().y;
             (y > -content->size().y || !chat->history->IsEmpty()) && times.size() < 100000;
             y -= kStep) {
            frame(std::max(y, -content->size().y));
        }
        const float bottom = -view;
        for (float y = content->anchoredPosition().y; y < bottom; y += kStep) {
            frame(y);
        }
        frame(bottom);
        state.counters["rows"] = static_cast<double>(chat->Rows().size());
    }
    Record(times, "resumed", state);
    Runtime::ResetForTests();
    backend.Shutdown();
    fs::remove_all(dir);
}

BENCHMARK(ChatScrollBack)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ResumedChatScrollBack)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithBudgets(
        argc, argv,
        {{"chat scrolled back and down, slowest frame, 10,000 bubbles", "scroll slowest/10000",
          0.033},
         {"chat scrolled back and down, p99 frame, 10,000 bubbles", "scroll p99/10000", 0.0167},
         {"resumed chat (5,000 records) scrolled back, slowest frame", "scroll slowest/resumed",
          0.033},
         {"resumed chat (5,000 records) scrolled back, p99 frame", "scroll p99/resumed", 0.0167}});
}
