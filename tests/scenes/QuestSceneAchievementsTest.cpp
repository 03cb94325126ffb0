#include "achievements/Achievement.h"
#include "achievements/AchievementsSystem.h"
#include "engine/ui/RectTransform.h"
#include "scenes/QuestSceneFixture.h"
#include "services/GPGServices.h"
#include "ui/AchievementRecordUI.h"
#include "ui/AchievementWidgetContainer.h"
#include "ui/AchievementWidgetUI.h"
#include "ui/AchievementsUI.h"
#include "ui/Localizer.h"
#include "ui/MainMenuUI.h"

namespace scenetest {
namespace {

// The achievements as the chat shows them: banners as they complete, the window they open.
class QuestSceneAchievements : public QuestSceneTest {
protected:
    game::AchievementsSystem& System() { return *game::GameApplication::GetAchievements(); }
    game::AchievementWidgetContainer* Banners() {
        return quest()->GetComponentInChildren<game::AchievementWidgetContainer>(true);
    }
    game::AchievementsUI* Window() {
        return quest()->gameObject()->Find("AchievementsUI")->GetComponent<game::AchievementsUI>();
    }
    // Completes the four chapter milestones of the main part in one go.
    void CompleteFour() {
        System().OnBlock("Chapter2.Part1", 125);
        System().OnBlock("Chapter3.Part1", 8);
        System().OnBlock("Chapter4.Part1", 12);
        System().OnBlock("Chapter5.Part1", 57);
    }
};

TEST_F(QuestSceneAchievements, ThreeBannersShowAtOnceAndTheFourthTakesTheFirstFreeSlot) {
    Launch("Delays");
    CompleteFour();
    game::AchievementWidgetContainer* banners = Banners();
    ASSERT_NE(banners, nullptr);
    EXPECT_EQ(banners->Waiting(), 1u);
    const char* shown[] = {"GameIsStarted", "FirstStep", "OneStepCloser"};
    for (int slot = 0; slot < 3; ++slot) {
        ASSERT_NE(banners->InSlot(slot), nullptr);
        EXPECT_EQ(banners->InSlot(slot)->gameObject()->name, shown[slot]);
    }
    game::AchievementWidgetUI* first = banners->InSlot(0);
    player.Advance(first->AppearTime + 0.1);
    for (int slot = 0; slot < 3; ++slot) {
        game::AchievementWidgetUI* banner = banners->InSlot(slot);
        const float height = banner->GetComponent<engine::RectTransform>()->size().y;
        const engine::Vec2 at = banner->GetComponent<engine::RectTransform>()->anchoredPosition();
        EXPECT_FLOAT_EQ(at.y, banner->InitialPosition.value.y - (height + 25.0f) * (slot + 1));
    }
    // The first leaves after its pause and slide; the waiting one takes its slot.
    player.Advance(first->VisibleTime + first->AppearTime + 0.1);
    EXPECT_EQ(banners->Waiting(), 0u);
    ASSERT_NE(banners->InSlot(0), nullptr);
    EXPECT_EQ(banners->InSlot(0)->gameObject()->name, "OneStepFrom");
    EXPECT_EQ(banners->InSlot(1), nullptr);
    EXPECT_EQ(banners->InSlot(2), nullptr);
    EXPECT_EQ(quest()->gameObject()->Find("AchievementWidgets/GameIsStarted"), nullptr);
}

TEST_F(QuestSceneAchievements, ATapClearsEveryBannerAndOpensTheWindowWhichHoldsTheChat) {
    Launch("Delays");
    player.Advance(1.5);  // the fade from black is over
    CompleteFour();
    player.Advance(0.5);
    ASSERT_TRUE(player.Click(std::string(Q) + "/AchievementWidgets/FirstStep/Banner"))
        << player.lastError();
    player.Frames(1);
    EXPECT_EQ(Banners()->gameObject()->children().size(), 0u);
    EXPECT_EQ(Banners()->Waiting(), 0u);
    EXPECT_TRUE(Window()->IsShown.value);
    const std::size_t seen = bubbles.size();
    player.Advance(10);
    EXPECT_EQ(bubbles.size(), seen);
    player.PressKey(engine::Key::Escape);
    player.Advance(0.5);
    EXPECT_FALSE(Window()->IsShown.value);
    ASSERT_NE(quest(), nullptr);  // the key closed the window, not the chat
}

TEST_F(QuestSceneAchievements, ACompletedAchievementShowsItsCompletedIconWhateverCameBefore) {
    Launch("Delays");
    // Revealed, then completed; completed without a reveal; only revealed; never seen.
    System().OnBlock("Chapter1", 102);
    System().OnBlock("Chapter2.Part1", 125);
    System().OnBlock("Chapter5.Part1", 140);
    System().OnBlock("Chapter5.Part1", 163);
    System().OnBlock("Chapter2.Part1", 47);
    Window()->Show();
    struct Row {
        const char* icon;
        int title;
    };
    // Revealed ones first by OrderNumber: 1, 2, 5, 7, 9, 10; then the hidden ones.
    const Row expected[] = {{"CompletedIcon", 3600}, {"RevealedIcon", 3602},
                            {"CompletedIcon", 3608}, {"RevealedIcon", 3612},
                            {"RevealedIcon", 3616},  {"RevealedIcon", 3618},
                            {"LockedIcon", 3466}};
    const auto& records = Window()->Records();
    ASSERT_EQ(records.size(), 12u);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        engine::GameObject* row = records[i]->gameObject();
        for (const char* icon : {"LockedIcon", "RevealedIcon", "CompletedIcon"}) {
            EXPECT_EQ(row->Find(icon)->activeSelf(), std::string(icon) == expected[i].icon) << icon;
        }
        EXPECT_EQ(row->Find("Title")->GetComponent<game::Localizer>()->ID, expected[i].title);
    }
    EXPECT_EQ(records[6]->gameObject()->Find("Description")->GetComponent<game::Localizer>()->ID,
              3467);
}

TEST_F(QuestSceneAchievements, TheMenuButtonSignsInThenOffersToSignOutEveryTime) {
    engine::Preferences::SetInt("privacy_policy", 1);
    ASSERT_TRUE(player.LoadScene("MainMenu")) << player.lastError();
    player.Advance(4);
    auto* menu =
        engine::GameObject::FindInScene("Canvas/MainMenu")->GetComponent<game::MainMenuUI>();
    menu->Login();
    EXPECT_TRUE(game::GPGServices::IsSignedIn());
    EXPECT_TRUE(engine::Files::Exists(engine::Files::DataPath("playgames.jsonl")));
    for (int press = 0; press < 2; ++press) {
        menu->Login();
        player.Advance(0.5);
        EXPECT_EQ(player.TextOf("Canvas/MainMenu/YesNoDialogueUI/Window/Message"),
                  game::MainMenuUI::SIGN_OUT_TEXT);
        EXPECT_EQ(player.TextOf("Canvas/MainMenu/YesNoDialogueUI/Window/Header"), "ВНИМАНИЕ");
        ASSERT_TRUE(player.Click("Canvas/MainMenu/YesNoDialogueUI/Window/Buttons/Confirm"));
        player.Advance(0.5);
        EXPECT_EQ(engine::Preferences::GetInt(game::GPGServices::IS_SIGNED_IN_MANUALLY, -1), 0);
        EXPECT_TRUE(game::GPGServices::IsSignedIn());
    }
}

}  // namespace
}  // namespace scenetest
