// Chat frames with 30, 1,000 and 10,000 bubbles behind them, in the chat the quest scene builds:
// a frame in which nothing changes, and a frame in which a bubble arrives (the message added,
// the frame run, its draw list built). Both must cost the same at any length. And a frame drawn
// whole with the software renderer, the window's default size: the cost of a frame that is
// shown.
#include <SDL.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchChat.h"
#include "Budget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/RectTransform.h"
#include "quest/MessageList.h"
#include "scenes/ChatBubbles.h"
#include "scenes/ChatPanels.h"

namespace {

using namespace engine;

using benchchat::kFrame;
using benchchat::Line;
using benchchat::MakeChat;

void ChatFrameIdle(benchmark::State& state) {
    const int bubbles = static_cast<int>(state.range(0));
    MakeChat(bubbles);
    bench::Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        Runtime::Instance().Tick(kFrame);
        DrawList list = DrawList::BuildAll(1.0f);
        benchmark::DoNotOptimize(list.commands.data());
        watch.Stop();
    }
    watch.Record("idle/" + std::to_string(bubbles));
    Runtime::ResetForTests();
}

void ChatFrameBubbleArrives(benchmark::State& state) {
    const int bubbles = static_cast<int>(state.range(0));
    game::MessageList* chat = MakeChat(bubbles);
    bench::Stopwatch watch;
    int next = bubbles;
    for (auto _ : state) {
        watch.Start();
        chat->AddNpcMessage(Line(next++), game::NpcType::Plumpy, true, false);
        Runtime::Instance().Tick(kFrame);
        DrawList list = DrawList::BuildAll(1.0f);
        benchmark::DoNotOptimize(list.commands.data());
        watch.Stop();
        // The frames between arrivals, as in play, outside the measure.
        state.PauseTiming();
        for (int i = 0; i < 5; ++i) {
            Runtime::Instance().Tick(kFrame);
        }
        state.ResumeTiming();
    }
    watch.Record("arrival/" + std::to_string(bubbles));
    Runtime::ResetForTests();
}

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A frame with its picture changed, drawn: the list built and rasterised into a 450 x 800
// software surface.
void ChatFrameDrawn(benchmark::State& state) {
    const int bubbles = static_cast<int>(state.range(0));
    game::MessageList* chat = MakeChat(bubbles);
    (void)chat;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 450, 800, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::vector<double> times;
    for (auto _ : state) {
        // This thread's processor time: on a shared machine the wall clock counts the others.
        const double start = ThreadSeconds();
        Runtime::Instance().Tick(kFrame);
        const DrawList list = sdl::BuildFrameList(renderer);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        sdl::RenderDrawList(renderer, list);
        SDL_RenderFlush(renderer);
        times.push_back(ThreadSeconds() - start);
    }
    std::sort(times.begin(), times.end());
    double total = 0.0;
    for (double t : times) {
        total += t;
    }
    if (!times.empty()) {
        bench::Seconds()["drawn/" + std::to_string(bubbles)] =
            total / static_cast<double>(times.size());
        bench::Seconds()["drawn p99/" + std::to_string(bubbles)] =
            times[std::min(times.size() - 1, times.size() * 99 / 100)];
    }
    sdl::ReleaseRendererCaches(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    Runtime::ResetForTests();
}

BENCHMARK(ChatFrameDrawn)->Arg(30)->Arg(10000)->Iterations(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(ChatFrameIdle)->Arg(30)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ChatFrameBubbleArrives)
    ->Arg(30)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    using K = bench::Budget::Kind;
    return bench::RunWithBudgets(
        argc, argv,
        {{"chat frame, idle, 10,000 bubbles against 30", "idle/10000 : idle/30", 1.5, K::Ratio},
         {"chat frame, bubble arrives, 1,000 bubbles against 30", "arrival/1000 : arrival/30", 1.5,
          K::Ratio},
         {"chat frame, bubble arrives, 10,000 bubbles against 30", "arrival/10000 : arrival/30",
          1.5, K::Ratio},
         {"chat frame drawn (software renderer, CPU), 30 bubbles", "drawn/30", 0.002},
         {"chat frame drawn (software renderer, CPU), 10,000 bubbles", "drawn/10000", 0.002},
         {"chat frame drawn, p99, 30 bubbles", "drawn p99/30", 0.003},
         {"chat frame drawn, p99, 10,000 bubbles", "drawn p99/10000", 0.003}});
}
