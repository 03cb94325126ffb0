// Resuming a long saved run: a journal of 5,000 records across the ten chapters of the main part,
// from the launch of the chat scene to its first frame drawn and presented, headless on the
// software renderer as the game draws it.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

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
#include "quest/MessageList.h"
#include "quest/Music.h"
#include "save/BaseSave.h"
#include "save/MainPartQuestSave.h"
#include "scenes/QuestScene.h"
#include "scenes/Scenes.h"
#include "story/Dialogue.h"

namespace {

namespace fs = std::filesystem;

const char* const kChapters[] = {
    "Chapter1",       "Chapter2.Part1", "Chapter2.Part2", "Chapter2.Part3", "Chapter3.Part1",
    "Chapter3.Part2", "Chapter4.Part1", "Chapter4.Part2", "Chapter5.Part1", "Chapter5.Part2"};

// Nine finished chapters whose records name their own message nodes, so every record comes back
// as a real bubble and none is refused, then the tenth chapter just entered.
void WriteLongSave(int records) {
    game::MainPartQuestSave save;
    const int perChapter = records / 9;
    for (const char* chapter : kChapters) {
        save.BeginChapter(chapter);
        if (chapter == kChapters[9]) {
            break;
        }
        std::unique_ptr<game::Dialogue> dialogue = game::Dialogue::Load(chapter);
        std::vector<std::int32_t> ids;
        for (const game::Node& node : dialogue->Nodes) {
            if (!node.IsPlayer && !node.IsEnd && node.Tag.empty() && node.Type != "System" &&
                node.Type != "SYSTEM") {
                ids.push_back(node.ID);
            }
        }
        // Each record is closed by the next one, which names another node.
        for (int i = 0; i <= perChapter; ++i) {
            save.AddNpcMessage(ids[static_cast<std::size_t>(i) % ids.size()],
                               game::NpcType::Character);
        }
    }
    save.Save();
}

// What a new start of the program would find, the files on disk aside.
void ResetProcess() {
    engine::Runtime::ResetForTests();
    engine::EventSystem::Reset();
    engine::AudioMixer::ResetForTests();
    engine::AudioClip::ClearCache();
    game::GameApplication::ResetForTests();
    game::PlayerNotices::ResetForTests();
    game::BaseSave::ResetForTests();
    game::Music::ResetForTests();
}

// The bubbles of the chat on screen, or none while the quest scene is not up.
std::size_t ChatBubbles() {
    auto* list = engine::FindObjectOfType<game::MessageList>();
    return list ? list->Bubbles().size() : 0;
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
    engine::Log::SetStderrEnabled(getenv("BENCH_LOG") != nullptr);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::sdl::SdlBackend backend;
    engine::sdl::BackendOptions options;
    options.videoDriver = "dummy";
    if (!backend.Init(options)) {
        state.SkipWithError("no headless window");
        return;
    }
    engine::Preferences::Open(engine::Files::DataPath("prefs.json"));
    const int records = static_cast<int>(state.range(0));
    WriteLongSave(records);
    bench::Stopwatch watch;
    std::size_t bubbles = 0;
    for (auto _ : state) {
        ResetProcess();
        game::RegisterScenes();
        engine::Runtime& runtime = engine::Runtime::Instance();
        bool drawn = false;
        runtime.SetRenderHook([&] {
            backend.RenderFrame();
            drawn = ChatBubbles() > 0;
        });
        watch.Start();
        game::LaunchScene(game::QuestScene::NAME, game::StoryLaunch{});
        for (int frame = 0; frame < 10 && !drawn; ++frame) {
            runtime.Tick(1.0 / 60.0);
        }
        watch.Stop();
        bubbles = ChatBubbles();
        if (!drawn) {
            state.SkipWithError("the resumed chat was never drawn");
            break;
        }
    }
    watch.Record("resume/" + std::to_string(records));
    state.counters["bubbles"] = static_cast<double>(bubbles);
    ResetProcess();
    backend.Shutdown();
    fs::remove_all(pattern);
}
BENCHMARK(ResumeToFirstFrame)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithBudgets(
        argc, argv,
        {{"resume a 5,000-record save to its first drawn frame", "resume/5000", 0.015}});
}
