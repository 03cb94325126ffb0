// Resuming a long saved run: a journal of 5,000 records across ten chapters of the real story,
// from the scene load to its first frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/sdl/SdlFonts.h"
#include "quest/Music.h"
#include "save/MainPartQuestSave.h"
#include "scenes/QuestScene.h"
#include "scenes/Scenes.h"
#include "story/Dialogue.h"

namespace {

namespace fs = std::filesystem;

const char* const kChapters[] = {
    "Chapter1",       "Chapter2.Part1", "Chapter2.Part2", "Chapter2.Part3", "Chapter3.Part1",
    "Chapter3.Part2", "Chapter4.Part1", "Chapter4.Part2", "Chapter5.Part1", "Chapter5.Part2"};

// Records that name the chapters' own character nodes, so the rebuilt chat has real bubbles.
void WriteLongSave(int records) {
    game::MainPartQuestSave save;
    const int perChapter = records / 10;
    for (const char* chapter : kChapters) {
        save.BeginChapter(chapter);
        std::unique_ptr<game::Dialogue> dialogue = game::Dialogue::Load(chapter);
        std::vector<std::int32_t> ids;
        for (const game::Node& node : dialogue->Nodes) {
            if (!node.IsPlayer && !node.IsEnd && node.Tag.empty()) {
                ids.push_back(node.ID);
            }
        }
        for (int i = 0; i < perChapter; ++i) {
            save.AddNpcMessage(ids[static_cast<std::size_t>(i) % ids.size()],
                               game::NpcType::Character);
            save.AddSystemMessage(-1);  // closes the entry, so the same node may come again
        }
    }
    save.Save();
}

void ResetProcess() {
    engine::Runtime::ResetForTests();
    game::GameApplication::ResetForTests();
    game::Music::ResetForTests();
    engine::AudioMixer::ResetForTests();
    engine::AudioClip::ClearCache();
}

void ResumeToFirstFrame(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "chatquest-resume-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    if (!fs::exists(engine::Files::AssetsDir() / "Chapter1.json")) {
        engine::Files::SetAssetsDir("assets");
    }
    engine::Files::SetDataDir(pattern);
    engine::Log::SetStderrEnabled(false);
    engine::sdl::SdlFonts::Install(engine::Files::AssetPath("fonts"));
    engine::Preferences::Open(engine::Files::DataPath("prefs.json"));
    WriteLongSave(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        ResetProcess();
        game::RegisterScenes();
        state.ResumeTiming();
        game::LaunchScene(game::QuestScene::NAME, game::StoryLaunch{});
        engine::Runtime::Instance().Tick(0.02);  // the scene loads at the end of this frame
        engine::Runtime::Instance().Tick(0.02);  // and shows its first frame
    }
    ResetProcess();
    fs::remove_all(pattern);
}
BENCHMARK(ResumeToFirstFrame)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
