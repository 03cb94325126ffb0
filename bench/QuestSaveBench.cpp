// A crash-safe save of a journal of N records (temporary file, flush, rename), end to end.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "Budget.h"

#include "engine/platform/Files.h"
#include "save/MainPartQuestSave.h"

namespace {

void QuestSaveWrite(benchmark::State& state) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "chatquest-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    engine::Files::SetDataDir(pattern);
    game::MainPartQuestSave save;
    const int records = static_cast<int>(state.range(0));
    for (int i = 0; i < records; ++i) {
        if (i % (records / 10 + 1) == 0)
            save.BeginChapter("Chapter" + std::to_string(i));
        if (i % 7 == 3)
            save.AddChoice(i, 1, i % 2 == 0, true);
        else
            save.AddNpcMessage(i, game::NpcType::Plumpy);
    }
    bench::Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        const bool saved = save.Save();
        watch.Stop();
        if (!saved)
            state.SkipWithError("save failed");
    }
    watch.Record("save/" + std::to_string(records));
    state.counters["bytes"] =
        static_cast<double>(std::filesystem::file_size(save.GetPathToGameSaveFile()));
    std::filesystem::remove_all(pattern);
}
BENCHMARK(QuestSaveWrite)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithBudgets(
        argc, argv,
        {{"crash-safe save of a 300-record journal", "save/300", 0.002},
         {"crash-safe save of a 3,000-record journal", "save/3000", 0.010}});
}
