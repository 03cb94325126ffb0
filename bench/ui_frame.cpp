// The UI frame in which a bubble arrives (the bubble made, the frame run with its layout, the draw
// list built), with many inactive objects behind the active ones: the cost must follow the active
// objects only.
#include <filesystem>
#include <string>

#include "Budget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Files.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

// The static flag makes the font setup run once per process, although the benchmark body is
// entered for each argument.
void EnsureFonts() {
    static bool done = false;
    if (!done) {
        if (!std::filesystem::exists(Files::AssetsDir() / "fonts")) {
            Files::SetAssetsDir("assets");
        }
        sdl::SdlFonts::Install(Files::AssetPath("fonts"));
        done = true;
    }
}

// A bubble: a rounded card with a vertical group and a fitted, wrapping text.
GameObject* Bubble(GameObject* parent, int i) {
    GameObject* go = GameObject::Create("Bubble", parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetPivot({0, 1});
    rt->SetSizeDelta({480, 10});
    rt->SetAnchoredPosition({24, -20.0f - 10.0f * static_cast<float>(i % 100)});
    auto* image = go->AddComponent<Image>();
    image->cornerRadius = 22;
    auto* group = go->AddComponent<VerticalLayoutGroup>();
    group->padding = {18, 18, 14, 14};
    go->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    GameObject* textObject = GameObject::Create("Text", go);
    textObject->AddComponent<RectTransform>();
    auto* text = textObject->AddComponent<Text>();
    text->text =
        "Message number " + std::to_string(i % 100) + ": the rain had not stopped for days.";
    return go;
}

void BM_UiFrame(benchmark::State& state) {
    EnsureFonts();
    Runtime::ResetForTests();
    const int inactive = static_cast<int>(state.range(0));
    const int active = 100;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* history = GameObject::Create("History", canvas);
    history->AddComponent<RectTransform>();
    // Bubbles are two objects each.
    for (int i = 0; i < inactive / 2; ++i) {
        Bubble(history, i)->SetActive(false);
    }
    for (int i = 0; i < active / 2; ++i) {
        Bubble(canvas, i);
    }
    Runtime::Instance().Tick(1.0 / 60.0);  // warm the text caches
    bench::Stopwatch watch;
    int next = active / 2;
    for (auto _ : state) {
        watch.Start();
        GameObject* arrived = Bubble(canvas, next++);
        Runtime::Instance().Tick(1.0 / 60.0);
        DrawList list = DrawList::BuildAll(1.6f);
        benchmark::DoNotOptimize(list.commands.data());
        watch.Stop();
        // The same number of active bubbles in every frame: the new one goes again, unmeasured.
        state.PauseTiming();
        Destroy(arrived);
        Runtime::Instance().Tick(1.0 / 60.0);
        state.ResumeTiming();
    }
    watch.Record("arrival/" + std::to_string(inactive));
    state.counters["inactive"] = inactive;
    Runtime::ResetForTests();
}

// The run with 0 is the baseline; if inactive objects cost nothing, the run with 10000 takes about
// as long.
BENCHMARK(BM_UiFrame)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    using K = bench::Budget::Kind;
    return bench::RunWithBudgets(argc, argv,
                                 {{"UI frame, bubble arrives, 10,000 inactive objects vs none",
                                   "arrival/10000 : arrival/0", 1.5, K::Ratio}});
}
