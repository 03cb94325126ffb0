// Reading back through a whole chat of 10,000 bubbles, in the chat the quest scene builds: the
// view scrolled from the newest line to the first and down again, as a fast fling moves it, each
// frame run and drawn with the software renderer. The slowest frame must stay under two frames of
// a 60 Hz display.
#include <SDL.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "BenchChat.h"
#include "Budget.h"
#include "engine/core/Runtime.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "quest/MessageList.h"

namespace {

using namespace engine;

// Canvas pixels per frame: a fling of about 24,000 pixels a second.
constexpr float kStep = 400.0f;

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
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
    std::sort(times.begin(), times.end());
    if (!times.empty()) {
        const std::string name = std::to_string(bubbles);
        bench::Seconds()["scroll slowest/" + name] = times.back();
        bench::Seconds()["scroll p99/" + name] =
            times[std::min(times.size() - 1, times.size() * 99 / 100)];
        state.counters["frames"] = static_cast<double>(times.size());
        state.counters["slowest_ms"] = times.back() * 1e3;
    }
    sdl::ReleaseRendererCaches(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    Runtime::ResetForTests();
}

BENCHMARK(ChatScrollBack)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithBudgets(
        argc, argv,
        {{"chat scrolled back and down, slowest frame, 10,000 bubbles", "scroll slowest/10000",
          0.033},
         {"chat scrolled back and down, p99 frame, 10,000 bubbles", "scroll p99/10000", 0.0167}});
}
