// Exploring every path of the whole story (both parts), with the scripts already loaded and from
// a cold start that loads them too. The budget is "well under a second" for the cold run.
#include <filesystem>

#include "Budget.h"

#include "StoryExplorer.h"

namespace {

// The story of this source tree, wherever the bench is run from.
const std::filesystem::path ASSETS =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";

void BM_ExploreWholeStoryLoaded(benchmark::State& state) {
    tools::StoryContent content(ASSETS, "EN");
    tools::StoryExplorer(content, tools::StoryPart::Main).Explore();  // loads every script
    std::size_t states = 0;
    bench::Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        for (tools::StoryPart part : {tools::StoryPart::Main, tools::StoryPart::Bonus}) {
            tools::StoryExplorer explorer(content, part);
            states += explorer.Explore().states;
        }
        watch.Stop();
    }
    watch.Record("explore/loaded");
    benchmark::DoNotOptimize(states);
}
BENCHMARK(BM_ExploreWholeStoryLoaded)->Unit(benchmark::kMillisecond);

void BM_ExploreWholeStoryCold(benchmark::State& state) {
    bench::Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        tools::StoryContent content(ASSETS, "EN");
        for (tools::StoryPart part : {tools::StoryPart::Main, tools::StoryPart::Bonus}) {
            tools::StoryExplorer explorer(content, part);
            benchmark::DoNotOptimize(explorer.Explore().states);
        }
        watch.Stop();
    }
    watch.Record("explore/cold");
}
BENCHMARK(BM_ExploreWholeStoryCold)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithBudgets(
        argc, argv, {{"explore every path of the whole story, cold", "explore/cold", 1.0}});
}
