#include "engine/core/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "scenes/QuestSceneFixture.h"

namespace scenetest {
namespace {

// The keyboard does what the buttons do, and the buttons show where the pointer is.
class QuestSceneKeys : public QuestSceneTest {};

TEST_F(QuestSceneKeys, OneAndTwoPickTheReplies) {
    struct Case {
        engine::Key key;
        const char* echo;
    };
    for (const Case c :
         {Case{engine::Key::Num1, "> Go left"}, Case{engine::Key::Num2, "> Go right"}}) {
        FreshProcess();
        Launch("Choices");
        AdvanceUntilMode(game::Mode::Choice);
        player.PressKey(c.key);
        EXPECT_EQ(mode(), game::Mode::Messages);
        ASSERT_FALSE(Lines().empty());
        EXPECT_EQ(Lines().back(), c.echo);
    }
}

TEST_F(QuestSceneKeys, EnterConfirmsAndEscapeCancelsTheYesNoWindow) {
    Launch("Waits");
    AdvanceUntilMode(game::Mode::Waiting);
    Click("WaitingPanel/SkipButton");
    player.Advance(0.5);
    ASSERT_TRUE(dialogue()->IsShown.value);
    player.PressKey(engine::Key::Escape);
    player.Advance(0.5);
    EXPECT_FALSE(dialogue()->IsShown.value);
    EXPECT_EQ(mode(), game::Mode::Waiting) << "cancelled: the wait goes on";

    Click("WaitingPanel/SkipButton");
    player.Advance(0.5);
    player.PressKey(engine::Key::Return);
    player.Advance(0.5);
    EXPECT_FALSE(dialogue()->IsShown.value);
    AdvanceUntilBubbles(3, 5);
    ASSERT_GE(Lines().size(), 3u);
    EXPECT_EQ(Lines()[2], "Character: Back.") << "confirmed: the wait was skipped";
}

TEST_F(QuestSceneKeys, SpaceOrEnterStartsAPuzzleFromItsPanel) {
    for (const engine::Key key : {engine::Key::Space, engine::Key::Return}) {
        FreshProcess();
        Launch("WordPuzzle");
        AdvanceUntilMode(game::Mode::WaitMinigame);
        player.PressKey(key);
        AdvanceUntilMode(game::Mode::Minigame, 5);
        EXPECT_EQ(mode(), game::Mode::Minigame);
    }
}

TEST_F(QuestSceneKeys, AButtonLightsUpUnderThePointerAndMoreWhenPressed) {
    Launch("Choices");
    AdvanceUntilMode(game::Mode::Choice);
    engine::GameObject* button = player.Find(std::string(Q) + "/ButtonsPanel/FirstChoiceButton");
    auto* fill = button->Find("Fill")->GetComponent<engine::Image>();
    const float idle = fill->tint.value.r;
    engine::Vec2 centre;
    ASSERT_TRUE(player.CenterOf(button, centre));
    player.MoveTo(centre);
    player.Frames(2);
    EXPECT_EQ(engine::EventSystem::HoveredObject(), button);
    const float hovered = fill->tint.value.r;
    player.PressAt(centre);
    player.Frames(1);
    const float pressed = fill->tint.value.r;
    EXPECT_LT(idle, hovered);
    EXPECT_LT(hovered, pressed);
    Shot("reply-pressed");
}

TEST_F(QuestSceneKeys, SSavesAndSaysSoForAMoment) {
    const std::string notice = std::string(Q) + "/SavedNotice";
    Launch("Delays");
    AdvanceUntilBubbles(1);
    EXPECT_FALSE(player.Find(notice)->activeSelf());
    player.PressKey(engine::Key::S);
    ASSERT_TRUE(player.Find(notice)->activeSelf());
    EXPECT_EQ(player.TextOf(notice + "/Text"), "Saved");
    Shot("saved");
    player.Advance(2.0);
    EXPECT_FALSE(player.Find(notice)->activeSelf());
}

}  // namespace
}  // namespace scenetest
