#include <array>
#include <utility>

#include "CaseName.h"
#include "app/BuildSettings.h"
#include "app/Settings.h"
#include "engine/core/SceneManager.h"
#include "engine/sdl/SdlImages.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/QuestSceneFixture.h"
#include "ui/ChapterUI.h"
#include "ui/ConsentWindowUI.h"
#include "ui/MainMenuUI.h"
#include "ui/NewGameUI.h"
#include "ui/SettingsUI.h"
#include "ui/WhiteSplashEffect.h"

namespace scenetest {
namespace {

// The menu as a player meets it: the real "MainMenu" scene with the game's strings, on the chat
// fixtures' chapters, in a fresh data folder.
class MainMenuSceneTest : public QuestSceneTest {
protected:
    static constexpr const char* M = "Canvas/MainMenu";

    void SetUp() override {
        QuestSceneTest::SetUp();
        fs::copy_file(SOURCE / "assets" / "Strings.json", assets / "Strings.json",
                      fs::copy_options::overwrite_existing);
    }

    void TearDown() override {
        engine::Device::SetEditor(false);
        engine::Device::SetUrlOpenerForTests({});
        QuestSceneTest::TearDown();
    }

    // Starts the game as `make run` does: on the menu scene.
    void OpenMenu() {
        ASSERT_TRUE(game::LaunchScene(game::FirstScene(), {}));
        player.Frames(2);
    }

    // A later launch, with the consent given at the first.
    void OpenMenuAgreed() {
        engine::Preferences::SetInt("privacy_policy", 1);
        OpenMenu();
        // Past the entrance: every control is in place.
        player.Advance(4.0);
    }

    game::MainMenuUI* menu() const {
        engine::GameObject* object = engine::GameObject::FindInScene(M);
        return object ? object->GetComponent<game::MainMenuUI>() : nullptr;
    }
    template <class T>
    T* Part(const std::string& below) const {
        engine::GameObject* object = engine::GameObject::FindInScene(std::string(M) + "/" + below);
        return object ? object->GetComponent<T>() : nullptr;
    }
    game::DialogueUI* menuDialogue() const { return Part<game::DialogueUI>("YesNoDialogueUI"); }
    bool Active(const std::string& below) const {
        engine::GameObject* object = engine::GameObject::FindInScene(std::string(M) + "/" + below);
        return object && object->activeInHierarchy();
    }
    void ClickMenu(const std::string& below) {
        ASSERT_TRUE(player.Click(std::string(M) + "/" + below)) << player.lastError();
    }
    // Lets a window finish swinging in.
    void Settle(const std::string& window) {
        AdvanceUntil(
            [&] {
                auto* animator = Part<game::DialogueAnimator>(window);
                return animator && !animator->IsAnimating.value;
            },
            2.0);
    }
    static float Decibels(const char* parameter) {
        float value = 0;
        EXPECT_TRUE(engine::AudioMixer::Main().GetFloat(parameter, value));
        return value;
    }
    // Held as long as a person's press.
    void BackKey() {
        engine::Input::FeedKey(engine::Key::Escape, true);
        player.Advance(0.1);
        engine::Input::FeedKey(engine::Key::Escape, false);
        player.Frames(1);
    }
    bool NewGameClickable() const {
        return Part<engine::Button>("MainMenuItems/NewGame")->IsInteractable();
    }
};

TEST_F(MainMenuSceneTest, AFirstLaunchTakesAnAgreeTappedWhileTheConsentStillAppears) {
    OpenMenu();
    auto* consent = Part<game::ConsentWindowUI>("ConsentWindow");
    ASSERT_TRUE(consent->IsShown.value);
    AdvanceUntil([&] { return Active("ConsentWindow/Window"); }, 2.0);
    ASSERT_TRUE(Part<game::DialogueAnimator>("ConsentWindow")->IsAnimating.value);
    // In its very first frame, where its labels were once still empty and the buttons jumped.
    EXPECT_EQ(player.TextOf(std::string(M) + "/ConsentWindow/Window/Buttons/Agree/Text"),
              game::GameApplication::Strings->GetById(3812));
    ClickMenu("ConsentWindow/Window/Buttons/Agree");
    player.Advance(1.0);
    EXPECT_FALSE(consent->IsShown.value);
    EXPECT_FALSE(Active("ConsentWindow"));
    EXPECT_EQ(engine::Preferences::GetInt("privacy_policy", 0), 1);
    // Then the menu of the main part, whose first chapter was never entered.
    player.Advance(3.0);
    EXPECT_TRUE(Active("MainMenuItems/Play"));
    EXPECT_TRUE(Active("MainBackground"));
    EXPECT_FALSE(Active("BonusBackground"));
    EXPECT_FALSE(NewGameClickable());
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu");

    // The closed "Choose a chapter" is veiled, and a tap on it says why it is closed.
    ASSERT_TRUE(Active("MainMenuItems/NewGame/Locked"));
    Shot("menu-chapters-locked");
    ClickMenu("MainMenuItems/NewGame/Locked");
    Settle("YesNoDialogueUI");
    ASSERT_TRUE(menuDialogue()->IsShown.value);
    EXPECT_EQ(player.TextOf(std::string(M) + "/YesNoDialogueUI/Window/Message"),
              game::GameApplication::Strings->GetById(game::MainMenuUI::CHAPTERS_LOCKED_TEXT));
    Shot("menu-chapters-locked-tapped");
}

// The menu's music fades in from silence: no other mood is heard on the way, as it once was
// when every track began at full volume and faded out over the first second.
TEST_F(MainMenuSceneTest, TheMusicRisesFromSilenceToTheScaryTrackAlone) {
    engine::Preferences::SetInt("privacy_policy", 1);
    OpenMenu();
    const engine::AudioMixer& mixer = engine::AudioMixer::Main();
    EXPECT_LT(mixer.FindGroup("Scary")->weight(), 0.1f);
    for (int frame = 0; frame < 90; ++frame) {
        for (const char* quiet : {"Calm", "CalmBonus", "Dynamic"}) {
            ASSERT_FLOAT_EQ(mixer.FindGroup(quiet)->weight(), 0.0f) << quiet << " " << frame;
        }
        player.Frames(1);
    }
    EXPECT_FLOAT_EQ(mixer.FindGroup("Scary")->weight(), 1.0f);
}

// A finger (or a mouse) whose down and up both land within one frame, at a phone's frame rates.
struct QuickTapCase {
    const char* name;
    double frameSeconds;
    enum { Finger, Mouse, TwoFingers } how;
};

class QuickTap : public MainMenuSceneTest, public ::testing::WithParamInterface<QuickTapCase> {};

TEST_P(QuickTap, OnTheConsentAgreesOnce) {
    const QuickTapCase& c = GetParam();
    player = engine::ScriptedPlayer(engine::ScriptedPlayer::Options{c.frameSeconds});
    OpenMenu();
    Settle("ConsentWindow");
    auto* agree = Part<engine::Button>("ConsentWindow/Window/Buttons/Agree");
    int clicks = 0;
    auto counting = agree->onClick.Subscribe([&] { ++clicks; });
    engine::Vec2 point;
    ASSERT_TRUE(player.CenterOf(agree->gameObject(), point));
    if (c.how == QuickTapCase::TwoFingers) {
        const engine::Vec2 screen = engine::Canvas::CanvasToScreen(point);
        for (int finger : {0, 1})
            engine::Input::FeedTouch(finger, engine::TouchPhase::Began, screen);
        for (int finger : {0, 1})
            engine::Input::FeedTouch(finger, engine::TouchPhase::Ended, screen);
        player.Frames(1);
    } else {
        player.QuickTapAt(point, c.how == QuickTapCase::Finger
                                     ? engine::ScriptedPlayer::Pointer::Finger
                                     : engine::ScriptedPlayer::Pointer::Mouse);
    }
    player.Advance(1.0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(engine::Preferences::GetInt("privacy_policy", 0), 1);
    EXPECT_FALSE(Part<game::ConsentWindowUI>("ConsentWindow")->IsShown.value);
}

INSTANTIATE_TEST_SUITE_P(AtPhoneFrameRates, QuickTap,
                         ::testing::Values(QuickTapCase{"Finger60", 1.0 / 60, QuickTapCase::Finger},
                                           QuickTapCase{"Finger20", 1.0 / 20, QuickTapCase::Finger},
                                           QuickTapCase{"Mouse60", 1.0 / 60, QuickTapCase::Mouse},
                                           QuickTapCase{"Mouse20", 1.0 / 20, QuickTapCase::Mouse},
                                           QuickTapCase{"TwoFingers20", 1.0 / 20,
                                                        QuickTapCase::TwoFingers}),
                         testing_names::ByName());

struct InProgressCase {
    const char* name;
    const char* chapter;
    bool bonus;
};

class StoryInProgress : public MainMenuSceneTest,
                        public ::testing::WithParamInterface<InProgressCase> {};

TEST_P(StoryInProgress, GoesStraightIntoTheChatAndTheChatReturnsToAShownMenu) {
    Launch(GetParam().chapter, GetParam().bonus);
    AdvanceUntilBubbles(1);
    ASSERT_FALSE(bubbles.empty());
    engine::Preferences::SetInt("privacy_policy", 1);
    engine::Preferences::Flush();

    FreshProcess();
    OpenMenu();
    AdvanceUntil([] { return engine::SceneManager::ActiveSceneName() == "Quest"; }, 0.1);
    ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "Quest");
    EXPECT_EQ(game::GameApplication::WasBonusChapterStarted(), GetParam().bonus);
    ASSERT_NE(quest(), nullptr);
    player.Advance(1.5);  // out of the black

    ExitThroughConfirmation();
    AdvanceUntil([] { return engine::SceneManager::ActiveSceneName() == "MainMenu"; }, 3.0);
    player.Advance(1.0);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu");
    EXPECT_TRUE(Active("MainMenuItems/Play"));
    EXPECT_EQ(menu()->IsBonusPart(), GetParam().bonus);
    EXPECT_EQ(Active("BonusBackground"), GetParam().bonus);
}

INSTANTIATE_TEST_SUITE_P(BothLines, StoryInProgress,
                         ::testing::Values(InProgressCase{"MainPart", "Choices", false},
                                           InProgressCase{"BonusPart", "BonusKarma", true}),
                         testing_names::ByName());

// With no browser to open the privacy policy, the tap is not lost in silence: the player is
// told, and given the address.
TEST_F(MainMenuSceneTest, ThePrivacyButtonSaysSoWhenNoBrowserOpened) {
    std::vector<std::string> asked;
    engine::Device::SetUrlOpenerForTests([&asked](const std::string& url) {
        asked.push_back(url);
        return false;
    });
    OpenMenuAgreed();
    ClickMenu("Consent");
    ASSERT_EQ(asked.size(), 1u);
    AdvanceUntil([&] { return menuDialogue()->IsShown.value; }, 3);
    ASSERT_TRUE(menuDialogue()->IsShown.value);
    EXPECT_EQ(player.TextOf(std::string(M) + "/YesNoDialogueUI/Window/Header"),
              "The page did not open");
    const std::string message = player.TextOf(std::string(M) + "/YesNoDialogueUI/Window/Message");
    EXPECT_NE(message.find(asked[0]), std::string::npos) << message;
}

TEST_F(MainMenuSceneTest, TheDesktopEditorShowsTheMenuEvenWithAStoryInProgress) {
    Launch("Choices");
    AdvanceUntilBubbles(1);
    engine::Preferences::SetInt("privacy_policy", 1);
    engine::Preferences::Flush();

    FreshProcess();
    engine::Device::SetEditor(true);
    OpenMenu();
    player.Advance(1.0);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu");
    EXPECT_TRUE(Active("MainMenuItems/Play"));
}

TEST_F(MainMenuSceneTest, TheBackKeyWithNoWindowOpenAsksWhetherToLeave) {
    OpenMenuAgreed();
    BackKey();
    ASSERT_TRUE(menuDialogue()->IsShown.value);
    EXPECT_EQ(player.TextOf(std::string(M) + "/YesNoDialogueUI/Window/Message"),
              game::GameApplication::Strings->GetById(game::MainMenuUI::EXIT_TEXT));
    Settle("YesNoDialogueUI");

    // Pressed again, it cancels the question and asks nothing more: the game stays.
    BackKey();
    player.Advance(1.0);
    EXPECT_FALSE(menuDialogue()->IsShown.value);
    EXPECT_FALSE(engine::Runtime::Instance().QuitRequested());

    BackKey();
    Settle("YesNoDialogueUI");
    ASSERT_TRUE(menuDialogue()->IsShown.value);
    ASSERT_TRUE(player.Click(std::string(M) + "/YesNoDialogueUI/Window/Buttons/Confirm"));
    player.Advance(0.5);
    EXPECT_TRUE(engine::Runtime::Instance().QuitRequested());
}

struct WindowCase {
    const char* name;
    const char* opener;  // the menu control that opens it; none for the first launch's consent
    const char* window;
    bool closesOnBack;
};

class BackKeyOverAWindow : public MainMenuSceneTest,
                           public ::testing::WithParamInterface<WindowCase> {};

TEST_P(BackKeyOverAWindow, IsTheWindowsAndNeverAsksToLeave) {
    const WindowCase& c = GetParam();
    if (c.opener) {
        OpenMenuAgreed();
        ClickMenu(c.opener);
    } else {
        OpenMenu();
    }
    Settle(c.window);
    const std::string card = std::string(c.window) + "/Window";
    ASSERT_TRUE(Active(card));

    BackKey();
    player.Advance(1.0);
    EXPECT_EQ(Active(card), !c.closesOnBack);
    EXPECT_FALSE(menuDialogue()->IsShown.value) << "the menu asked to leave";
    EXPECT_FALSE(engine::Runtime::Instance().QuitRequested());
}

INSTANTIATE_TEST_SUITE_P(
    EachWindow, BackKeyOverAWindow,
    ::testing::Values(WindowCase{"Settings", "MainMenuItems/Settings", "Settings", true},
                      WindowCase{"BonusNotice", "MainMenuItems/SwitchChapter", "YesNoDialogueUI",
                                 true},
                      // The consent must be answered: the back key does nothing to it.
                      WindowCase{"Consent", nullptr, "ConsentWindow", false}),
    testing_names::ByName());

TEST_F(MainMenuSceneTest, TheBackKeyOverAChapterListClosesOnlyTheList) {
    // A started first chapter makes the list reachable.
    OpenMenuAgreed();
    game::GameApplication::OnNewChapterStarted("Chapter1", 0);
    game::GameApplication::OnNewChapterStarted("Chapter2.Part3", 0);
    FreshProcess();
    OpenMenuAgreed();
    ASSERT_TRUE(NewGameClickable());
    EXPECT_FALSE(Active("MainMenuItems/NewGame/Locked")) << "an open item is not veiled";
    ClickMenu("MainMenuItems/NewGame");
    Settle("MainPartChaptersUI");
    ASSERT_TRUE(Part<game::NewGameUI>("MainPartChaptersUI")->IsShown.value);
    // Each row counts its own endings in words; one without endings says so instead of "0 / 0".
    const std::string rows = std::string(M) + "/MainPartChaptersUI/Window/Chapters/";
    EXPECT_EQ(player.TextOf(rows + "Chapter1/Point/Header/Endings"), "Endings found: 0 of 6");
    EXPECT_EQ(player.TextOf(rows + "Chapter2.Part3/Point/Header/Endings"),
              game::GameApplication::Strings->GetById(game::ChapterUI::NO_ENDINGS));
    EXPECT_EQ(player.TextOf(rows + "Chapter2.Part3/Point/Header"), "Chapter 2. Hopalong's Story");
    Shot("chapter-list");

    BackKey();
    player.Advance(1.0);
    EXPECT_FALSE(Part<game::NewGameUI>("MainPartChaptersUI")->IsShown.value);
    EXPECT_FALSE(Active("MainPartChaptersUI"));
    EXPECT_FALSE(menuDialogue()->IsShown.value);
}

struct CheatCase {
    const char* name;
    std::vector<int> before;  // presses, then a pause of more than the code's 5 s
    std::vector<int> after;
    bool enabled;
};

std::vector<int> Code() {
    return {game::BuildSettings::CheatCode.begin(), game::BuildSettings::CheatCode.end()};
}

// Presses [from, to) of the code.
std::vector<int> Part(std::size_t from, std::size_t to) {
    const std::vector<int> code = Code();
    return {code.begin() + from, code.begin() + to};
}

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class DeveloperCode : public MainMenuSceneTest, public ::testing::WithParamInterface<CheatCase> {
protected:
    void Press(const std::vector<int>& presses) {
        for (int button : presses) {
            ClickMenu(button == 1 ? "CheatLeft" : "CheatRight");
        }
    }
};

TEST_P(DeveloperCode, CountsOnlyAsTheFirstTwelvePressesWithinFiveSeconds) {
    const CheatCase& c = GetParam();
    OpenMenuAgreed();
    ASSERT_FALSE(game::Cheats::IsEnabled());
    Press(c.before);
    if (!c.before.empty()) {
        player.Advance(5.2);
    }
    Press(c.after);
    EXPECT_EQ(game::Cheats::IsEnabled(), c.enabled);
    EXPECT_EQ(Active("CheatIcon"), c.enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, DeveloperCode,
    ::testing::Values(CheatCase{"TheCode", {}, Code(), true},
                      // Thirteen presses whose last twelve are the code.
                      CheatCase{"OnePressTooMany", {}, Join({Code().front()}, Code()), false},
                      CheatCase{"AfterAWrongTryIsForgotten", {2, 2, 2}, Code(), true},
                      CheatCase{"SpreadOverMoreThanFiveSeconds", Part(0, 6), Part(6, 12), false}),
    testing_names::ByName());

struct CloseCase {
    const char* name;
    const char* button;  // null: the back key
    bool keeps;
};

class SettingsVolumes : public MainMenuSceneTest,
                        public ::testing::WithParamInterface<CloseCase> {};

TEST_P(SettingsVolumes, AreHeardAtOnceAndRestoredAtOnceUnlessConfirmed) {
    const CloseCase& c = GetParam();
    OpenMenuAgreed();
    const float stored = Decibels("SoundsVolume");
    ClickMenu("MainMenuItems/Settings");
    Settle("Settings");

    ASSERT_TRUE(player.DragObject(std::string(M) + "/Settings/Window/Sound/Slider", {-200, 0}))
        << player.lastError();
    const float moved = Decibels("SoundsVolume");
    EXPECT_LT(moved, stored - 1.0f);
    // Each slider shows its value beside its name.
    const std::string window = std::string(M) + "/Settings/Window/";
    EXPECT_EQ(
        player.TextOf(window + "Sound/Value"),
        std::to_string(std::lround(menu()->GetSettingsUI()->GetSettings().SoundLevel * 100)) + "%");
    EXPECT_EQ(player.TextOf(window + "Speed/Value"), "1.0×");
    // The text size too: every text grows at once.
    ASSERT_TRUE(player.DragObject(std::string(M) + "/Settings/Window/TextSize/Slider", {300, 0}))
        << player.lastError();
    const float grown = engine::Text::SizeScale();
    EXPECT_GT(grown, 1.3f);

    if (c.button) {
        ClickMenu(std::string("Settings/Window/Buttons/") + c.button);
    } else {
        BackKey();
    }
    // Heard at once, not after the window has swung out.
    EXPECT_TRUE(menu()->GetSettingsUI()->IsShown.value);
    EXPECT_FLOAT_EQ(Decibels("SoundsVolume"), c.keeps ? moved : stored);
    EXPECT_FLOAT_EQ(engine::Text::SizeScale(), c.keeps ? grown : 1.0f);
    player.Advance(1.0);
    EXPECT_FALSE(Active("Settings"));
    EXPECT_FALSE(menuDialogue()->IsShown.value);

    game::Settings saved;
    saved.Load();
    EXPECT_FLOAT_EQ(saved.SoundLevel * 80.0f - 80.0f, c.keeps ? moved : stored);
    EXPECT_FLOAT_EQ(saved.TextScale, c.keeps ? grown : 1.0f);
    engine::Text::SetSizeScale(1.0f);
}

INSTANTIATE_TEST_SUITE_P(EachWayOut, SettingsVolumes,
                         ::testing::Values(CloseCase{"Cancel", "Cancel", false},
                                           CloseCase{"BackKey", nullptr, false},
                                           CloseCase{"Confirm", "Confirm", true}),
                         testing_names::ByName());

TEST_F(MainMenuSceneTest, ASwitchChangesTheLookOnlyOnceTheWipePassesHalfWay) {
    OpenMenuAgreed();
    game::GameApplication::OnNewChapterStarted("Chapter1", 0);
    game::GameApplication::SetBonusChapterWarningShown(true);
    FreshProcess();
    OpenMenuAgreed();
    ASSERT_TRUE(NewGameClickable());

    struct Seen {
        float progress;
        bool mainBackground;
        bool bonusBackground;
        bool clickable;
        std::string logo;
    };
    std::vector<Seen> seen;
    auto* wipe = Part<game::WhiteSplashEffect>("WhiteSplash");
    engine::Subscription watching = wipe->OnProgress.Subscribe([&](float p) {
        seen.push_back({p, Active("MainBackground"), Active("BonusBackground"), NewGameClickable(),
                        player.TextOf(std::string(M) + "/TextLogo/Title")});
    });
    const std::string mainTitle = player.TextOf(std::string(M) + "/TextLogo/Title");
    ClickMenu("MainMenuItems/SwitchChapter");
    player.Advance(1.5);

    ASSERT_GT(seen.size(), 10u);
    EXPECT_FLOAT_EQ(seen.back().progress, 1.0f);
    for (const Seen& s : seen) {
        const bool past = s.progress > 0.5f;
        EXPECT_EQ(s.mainBackground, !past) << "at " << s.progress;
        EXPECT_EQ(s.bonusBackground, past) << "at " << s.progress;
        // The bonus part's first chapter was never entered.
        EXPECT_EQ(s.clickable, !past) << "at " << s.progress;
        EXPECT_EQ(s.logo == mainTitle, !past) << "at " << s.progress;
    }
    EXPECT_TRUE(menu()->IsBonusPart());
}

TEST_F(MainMenuSceneTest, HalfWayTheWipeHidesTheWholeScreen) {
    engine::Preferences::SetInt("privacy_policy", 1);
    OpenMenu();
    game::GameApplication::SetBonusChapterWarningShown(true);
    player.Advance(4.0);
    float progress = 0;
    auto* wipe = Part<game::WhiteSplashEffect>("WhiteSplash");
    engine::Subscription watching = wipe->OnProgress.Subscribe([&](float p) { progress = p; });
    ClickMenu("MainMenuItems/SwitchChapter");
    AdvanceUntil([&] { return progress >= 0.5f; }, 2.0);

    const fs::path file = dir / "half-way.png";
    ASSERT_TRUE(player.Screenshot(file, 450, 800)) << player.lastError();
    engine::sdl::SdlImages images;
    auto image = images.Load(file.string());
    ASSERT_TRUE(image);
    int darkest = 255;
    for (std::size_t i = 0; i + 3 < image->rgba.size(); i += 4) {
        darkest = std::min(
            {darkest, int(image->rgba[i]), int(image->rgba[i + 1]), int(image->rgba[i + 2])});
    }
    // Nothing of either menu shows through where the look changes.
    EXPECT_GE(darkest, 250);
}

// Every one-line label shown: its text within its box. The names of the lines, chapter titles
// and the locked entries' hint run longest, in Russian most.
class LabelsFit : public MainMenuSceneTest, public ::testing::WithParamInterface<const char*> {
protected:
    static void Collect(engine::GameObject* object, std::vector<std::string>& overflows) {
        if (!object->activeInHierarchy())
            return;
        auto* text = object->GetComponent<engine::Text>();
        auto* rect = object->GetComponent<engine::RectTransform>();
        if (text && rect && !text->text.empty() &&
            text->horizontalOverflow == engine::Text::HorizontalWrapMode::Overflow &&
            text->preferredWidth() > rect->rect().width + 0.5f) {
            overflows.push_back(object->name + " \"" + text->text + "\"");
        }
        for (engine::GameObject* child : object->children()) Collect(child, overflows);
    }
    void ExpectAllFit(const std::string& moment) {
        engine::Canvas::UpdateAllLayouts();
        std::vector<std::string> overflows;
        Collect(engine::GameObject::FindInScene(M), overflows);
        EXPECT_TRUE(overflows.empty()) << moment << ": " << ::testing::PrintToString(overflows);
    }
};

TEST_P(LabelsFit, InEveryWindowOfBothLines) {
    engine::Preferences::SetString("Lang", GetParam());
    OpenMenu();
    Settle("ConsentWindow");
    ExpectAllFit("consent");
    ClickMenu("ConsentWindow/Window/Buttons/Agree");
    game::GameApplication::OnNewChapterStarted("Chapter1", 0);
    game::GameApplication::OnNewChapterStarted("DLC_01", 0);
    game::GameApplication::SetBonusChapterWarningShown(true);
    FreshProcess();
    engine::Preferences::SetString("Lang", GetParam());
    OpenMenuAgreed();

    for (const char* line : {"main", "bonus"}) {
        ExpectAllFit(std::string(line) + " menu");
        const std::string list =
            menu()->IsBonusPart() ? "BonusPartChaptersUI" : "MainPartChaptersUI";
        ClickMenu("MainMenuItems/NewGame");
        Settle(list);
        ExpectAllFit(std::string(line) + " chapters");
        ClickMenu(list + "/Window/Buttons/Close");
        player.Advance(0.5);
        ClickMenu("MainMenuItems/Settings");
        Settle("Settings");
        ExpectAllFit(std::string(line) + " settings");
        ClickMenu("Settings/Window/Buttons/Cancel");
        player.Advance(0.5);
        ClickMenu("MainMenuItems/SwitchChapter");
        player.Advance(1.5);
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, LabelsFit, ::testing::Values("EN", "RU"),
                         [](const auto& lang) { return std::string(lang.param); });

// The bottom row's captions read as five words, not one line: between neighbours a gap of
// several spaces (about 19 px at the default window, 15 at the smallest).
TEST_P(LabelsFit, TheBottomRowCaptionsKeepApart) {
    engine::Preferences::SetString("Lang", GetParam());
    OpenMenuAgreed();
    engine::Canvas::UpdateAllLayouts();
    float previousRight = -1e9f;
    std::string previous;
    for (const char* cell :
         {"RateButton", "Achievements", "Consent", "PlayGames", "SocialGroup", "LangSwitch"}) {
        auto* caption = Part<engine::Text>(std::string(cell) + "/Caption");
        if (!caption)
            continue;
        const float middle = caption->GetComponent<engine::RectTransform>()->WorldRect().center().x;
        const float half = caption->preferredWidth() / 2;
        EXPECT_GE(middle - half - previousRight, 30.0f) << previous << " / " << caption->text;
        previousRight = middle + half;
        previous = caption->text;
    }
    EXPECT_LE(previousRight, engine::Canvas::kReferenceWidth);
}

TEST_F(MainMenuSceneTest, TheLogoNamesTheLineOnOfferAndKeepsItsFullSizeWhenItFits) {
    engine::Preferences::SetString("Lang", "RU");
    engine::Preferences::SetInt("privacy_policy", 1);
    OpenMenu();
    game::GameApplication::SetBonusChapterWarningShown(true);
    player.Advance(4.0);
    auto* title = Part<engine::Text>("TextLogo/Title");
    const int full = title->fontSize;
    ClickMenu("MainMenuItems/SwitchChapter");
    player.Advance(1.5);
    EXPECT_EQ(title->text, game::GameApplication::Strings->GetById(game::MainMenuUI::TITLE_BONUS));
    EXPECT_LT(title->fontSize, full);  // the long Russian name was shrunk to fit
    ClickMenu("MainMenuItems/SwitchChapter");
    player.Advance(1.5);
    EXPECT_EQ(title->fontSize, full);  // and the short one is back at full size
}

}  // namespace
}  // namespace scenetest
