#include <set>

#include "engine/sdl/SdlImages.h"
#include "engine/ui/Text.h"
#include "scenes/QuestSceneFixture.h"
#include "story/StringsProject.h"
#include "ui/RateMyAppUI.h"

namespace scenetest {
namespace {

// Renders the chat at its main moments in both languages. The pictures go to CHATQUEST_SHOTS
// when set, for a person to look at; the test itself checks that something real was drawn.
class QuestSceneLook : public QuestSceneTest, public ::testing::WithParamInterface<const char*> {};

std::size_t CountColours(const fs::path& file) {
    engine::sdl::SdlImages images;
    auto image = images.Load(file.string());
    if (!image) {
        return 0;
    }
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < image->rgba.size(); i += 4) {
        colours.insert(static_cast<std::uint32_t>(image->rgba[i]) << 16 |
                       static_cast<std::uint32_t>(image->rgba[i + 1]) << 8 | image->rgba[i + 2]);
    }
    return colours.size();
}

TEST_P(QuestSceneLook, DrawsTheChatAtEachMoment) {
    const std::string lang = GetParam();
    engine::Preferences::SetString("Lang", lang);
    // The real test chapter, so the look is checked on the story's own texts.
    fs::copy_file(SOURCE / "assets" / "Test01.SimpleMessages.json",
                  assets / "Test01.SimpleMessages.json");
    fs::copy_file(SOURCE / "assets" / "Strings.json", assets / "Strings.json",
                  fs::copy_options::overwrite_existing);
    engine::Preferences::SetInt("rma-show", 1);
    game::RateMyAppUI::MarketPageAddress = "https://store.test/chatquest";
    Launch("Test01.SimpleMessages");
    ASSERT_EQ(game::GameApplication::Strings->GetCurrentLanguage(), lang);

    AdvanceUntilBubbles(6);
    Shot("typing-" + lang);
    AdvanceUntilMode(game::Mode::Choice);
    player.Advance(0.5);
    Shot("choice-" + lang);
    Click("ButtonsPanel/FirstChoiceButton");
    AdvanceUntil([&] { return mode() == game::Mode::Waiting; });
    player.Advance(0.5);
    Shot("waiting-" + lang);
    engine::GameObject* prompt = engine::GameObject::FindInScene(std::string(Q) + "/RateMyAppUI");
    ASSERT_NE(prompt, nullptr);
    EXPECT_FALSE(prompt->GetComponent<game::RateMyAppUI>()->IsShown.value)
        << "never over a running countdown";
    Click("WaitingPanel/SkipButton");
    player.Advance(0.5);
    Shot("skip-" + lang);
    Click("YesNoDialogueUI/Window/Buttons/Confirm");
    // The rating is asked for once the wait is over.
    player.Advance(1.0);
    Shot("rate-" + lang);
    Click("RateMyAppUI/Window/Buttons/Later");
    AdvanceUntilMode(game::Mode::Choice);
    Click("ButtonsPanel/SecondChoiceButton");
    AdvanceUntilMode(game::Mode::GameOver);
    player.Advance(0.5);
    const fs::path file = dir / ("end-" + lang + ".png");
    ASSERT_TRUE(player.Screenshot(file)) << player.lastError();
    Shot("end-" + lang);
    // Bubbles, names in their colours, text and buttons: far more than flat panels.
    EXPECT_GT(CountColours(file), 150u);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, QuestSceneLook, ::testing::Values("EN", "RU"),
                         [](const auto& lang) { return std::string(lang.param); });

}  // namespace
}  // namespace scenetest
