// `play` of the whole main part (waits skipped, the longest ending's replies) against its budget,
// and of generated one-line chapters of 1,000 and 10,000 nodes: ten times the nodes, about ten
// times the time.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Budget.h"
#include "PlayCommand.h"
#include "engine/platform/Log.h"

namespace {

namespace fs = std::filesystem;

const fs::path ASSETS = fs::path(__FILE__).parent_path().parent_path() / "assets";

// The replies that reach the main part's good ending through every chapter.
const char* const kLongestPath =
    "1,1,1,1,1,1,1,2,2,1,1,1,1,1,1,1,1,1,1,1,1,1,1,2,1,1,1,2,1,1,2,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,"
    "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,2,1,1,1,1,1,2,2,1,1,1,1,1,1,1,1,1,1,1,2,1,1,1,1,1,1,2,1,1,1,"
    "1,2,1,2,1,1,1,1,2,1,1,1,1,1";

std::vector<int> Choices(const std::string& list) {
    std::vector<int> choices;
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ',');) {
        choices.push_back(std::stoi(item));
    }
    return choices;
}

int Play(const tools::PlayOptions& options) {
    std::ostringstream out;
    return tools::PlayCommand::Run(options, out);
}

void PlayWholeMainPart(benchmark::State& state) {
    engine::Log::SetStderrEnabled(false);
    tools::PlayOptions options;
    options.assets = ASSETS;
    options.bonus = false;
    options.lang = "EN";
    options.choices = Choices(kLongestPath);
    bench::Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        if (Play(options) != 0) {
            state.SkipWithError("play failed");
            return;
        }
        watch.Stop();
    }
    watch.Record("play/main");
}
BENCHMARK(PlayWholeMainPart)->Iterations(3)->Unit(benchmark::kMillisecond);

// An asset folder with the real story's files and one generated chapter of `nodes` lines.
fs::path GeneratedAssets(int nodes) {
    std::string pattern = (fs::temp_directory_path() / "chatquest-play-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        return {};
    }
    const fs::path dir = pattern;
    for (const auto& entry : fs::directory_iterator(ASSETS)) {
        fs::create_symlink(entry.path(), dir / entry.path().filename());
    }
    std::ofstream chapter(dir / "Generated.json");
    chapter << "{\"StartID\": 1, \"Name\": \"Generated\", \"Nodes\": [\n";
    for (int id = 1; id <= nodes; ++id) {
        const bool last = id == nodes;
        chapter << (id > 1 ? ",\n" : "") << "{\"ID\": " << id << ", \"NodeType\": \""
                << (id % 5 == 0 ? "SYSTEM" : "Character") << "\", \"Tag\": \"\", \"Extra\": \""
                << (last ? "SUCCESS" : "") << "\", \"IsEnd\": " << (last ? "true" : "false")
                << ", \"IsPlayer\": false, \"Texts\": [{\"Text\": \"Line " << id
                << ": the rain had not stopped for days\", \"Next\": " << (last ? -1 : id + 1)
                << "}]}";
    }
    chapter << "\n]}\n";
    return dir;
}

void PlayGeneratedChapter(benchmark::State& state) {
    engine::Log::SetStderrEnabled(false);
    const int nodes = static_cast<int>(state.range(0));
    const fs::path assets = GeneratedAssets(nodes);
    if (assets.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    tools::PlayOptions options;
    options.assets = assets;
    options.chapter = "Generated";
    options.lang = "EN";
    bench::Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        if (Play(options) != 0) {
            state.SkipWithError("play failed");
            break;
        }
        watch.Stop();
    }
    watch.Record("play/" + std::to_string(nodes));
    fs::remove_all(assets);
}
BENCHMARK(PlayGeneratedChapter)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    using K = bench::Budget::Kind;
    return bench::RunWithBudgets(
        argc, argv,
        {{"play, whole main part, waits skipped", "play/main", 2.0, K::Seconds},
         {"play, generated chapter, 10,000 nodes against 1,000", "play/10000 : play/1000", 12.0,
          K::Ratio}});
}
