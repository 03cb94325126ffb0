// Every puzzle drawn as a player meets it, on the story's own strings, in both languages: each is
// started from its panel, shot, and skipped through its confirmation to reach the next.

#include <set>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "engine/core/GameObject.h"
#include "engine/sdl/SdlImages.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/QuestSceneFixture.h"

namespace scenetest {
namespace {

class QuestScenePuzzleLook : public QuestSceneTest,
                             public ::testing::WithParamInterface<const char*> {};

std::size_t CountColours(const fs::path& file) {
    engine::sdl::SdlImages images;
    auto image = images.Load(file.string());
    if (!image)
        return 0;
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < image->rgba.size(); i += 4)
        colours.insert(static_cast<std::uint32_t>(image->rgba[i]) << 16 |
                       static_cast<std::uint32_t>(image->rgba[i + 1]) << 8 | image->rgba[i + 2]);
    return colours.size();
}

// Every shown label of the panel inside its box: one-line labels within its width, wrapped ones
// within its height.
void ExpectTextsFit(engine::GameObject* object, const std::string& where) {
    if (!object->activeInHierarchy())
        return;
    auto* text = object->GetComponent<engine::Text>();
    auto* rect = object->GetComponent<engine::RectTransform>();
    if (text && rect && !text->text.empty()) {
        if (text->horizontalOverflow == engine::Text::HorizontalWrapMode::Overflow)
            EXPECT_LE(text->preferredWidth(), rect->rect().width + 0.5f)
                << where << ": " << object->name << " \"" << text->text << "\"";
        else
            EXPECT_LE(text->preferredHeight(), rect->rect().height + 0.5f)
                << where << ": " << object->name << " \"" << text->text << "\"";
    }
    for (engine::GameObject* child : object->children()) ExpectTextsFit(child, where);
}

// The shown labels that hold a puzzle's task.
std::vector<engine::Text*> Descriptions(engine::GameObject* object) {
    std::vector<engine::Text*> found;
    if (!object->activeInHierarchy())
        return found;
    if (auto* text = object->GetComponent<engine::Text>(); text && object->name == "Description")
        found.push_back(text);
    for (engine::GameObject* child : object->children())
        for (engine::Text* text : Descriptions(child)) found.push_back(text);
    return found;
}

TEST_P(QuestScenePuzzleLook, DrawsEachPuzzleOnTheStorysStrings) {
    const std::string lang = GetParam();
    engine::Preferences::SetString("Lang", lang);
    for (const char* file : {"Test03.Minigame.json", "Strings.json"})
        fs::copy_file(SOURCE / "assets" / file, assets / file,
                      fs::copy_options::overwrite_existing);
    Launch("Test03.Minigame");
    // Per puzzle of the test chapter, the strings of the longest tasks of its kind in the story
    // (the word with a picture: the lighthouse's; the constellation shows no task).
    const std::vector<std::vector<int>> stories = {
        {23050}, {26050, 14059}, {24068, 10088}, {25046}, {18051}, {}, {19041}};
    std::size_t index = 0;
    for (const char* panel : {"WordMinigame", "WordMinigame", "NumbersMinigame", "SherlockMinigame",
                              "ChessMinigame", "ConstellationMinigame", "TornPhotoMinigame"}) {
        SCOPED_TRACE(panel);
        StartPuzzle();
        player.Advance(1.0);
        const std::string name = std::string(panel) + "-" + lang;
        const fs::path file = dir / (name + ".png");
        ASSERT_TRUE(player.Screenshot(file)) << player.lastError();
        Shot(name);
        // The task, the field and its pieces: far more than a flat panel.
        EXPECT_GT(CountColours(file), 60u);
        engine::GameObject* shown = engine::GameObject::FindInScene(std::string(Q) + "/" + panel);
        ASSERT_NE(shown, nullptr);
        engine::Canvas::UpdateAllLayouts();
        ExpectTextsFit(shown, name);
        // The story's longest tasks of the kind, in the task's own label.
        for (const int id : stories.at(index)) {
            for (engine::Text* task : Descriptions(shown)) {
                task->text = game::GameApplication::Strings->GetById(id);
                player.Frames(1);
                engine::Canvas::UpdateAllLayouts();
                ExpectTextsFit(shown, name + " with " + std::to_string(id));
            }
        }
        ++index;
        Click(std::string(panel) + "/Header/SkipButton");
        Answer(true);
        AdvanceUntil([&] { return mode() != game::Mode::Minigame; }, 10.0);
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, QuestScenePuzzleLook, ::testing::Values("EN", "RU"),
                         [](const auto& lang) { return std::string(lang.param); });

}  // namespace
}  // namespace scenetest
