#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "app/BuildSettings.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"

namespace engine {
class Animator;
class Button;
class GameObject;
}  // namespace engine

namespace game {

class ConsentWindowUI;
class DialogueUI;
class ImageFader;
class LangSwitchButton;
class Localizer;
class NewGameUI;
class SettingsUI;
class SocialGroupButton;
class WhiteSplashEffect;

// The controller of the "MainMenu" scene. Once per process it decides whether to show the menu
// or to go straight back into the story in progress; it plays the entrance, routes every menu
// control and takes the hidden developer code. Its parts are found by path under its object:
// "YesNoDialogueUI", "MainPartChaptersUI", "BonusPartChaptersUI", "MainMenuItems/NewGame",
// "MainMenuItems/SwitchChapter/Text", "RateButton", "Achievements", "Consent", "CheatIcon",
// "MainBackground", "BonusBackground", "WhiteSplash", "TextLogo", "Sounds/LogoSound",
// "Sounds/SwingSound"; the first ImageFader, ConsentWindowUI, SocialGroupButton and
// LangSwitchButton below it.
class MainMenuUI : public engine::ComponentOf<MainMenuUI> {
public:
    static constexpr int SWITCH_TO_BONUS = 3345;
    static constexpr int SWITCH_TO_MAIN = 3344;
    static constexpr int BONUS_NOTICE_TEXT = 3373;
    static constexpr int BONUS_NOTICE_CAPTION = 3374;
    static constexpr int EXIT_TEXT = 3375;
    static constexpr int EXIT_CAPTION = 3376;
    // The logo names the story line on offer.
    static constexpr int CHAPTERS_LOCKED_TEXT = 3984;
    static constexpr int CHAPTERS_CAPTION = 3804;
    static constexpr int TITLE_MAIN = 3800;
    static constexpr int TITLE_BONUS = 3801;
    // The sign-out question is fixed in Russian, in both languages.
    static constexpr const char* SIGN_OUT_TEXT =
        "Вы собираетесь выйти из Google Play Games.\r\n\r\nПродолжить?";
    static constexpr const char* SIGN_OUT_CAPTION = "ВНИМАНИЕ";

    // --- settings of the scene ------------------------------------------------------------------
    // Window templates, copied as the children "Settings" and "AchievementsUI"; optional.
    const engine::GameObject* SettingsTemplate = nullptr;
    const engine::GameObject* AchievementsTemplate = nullptr;
    float FadeScreenTime = 1.0f;
    std::array<int, 12> cheatCode = BuildSettings::CheatCode;
    float cheatCodeTime = 5.0f;

    // The menu is shown (not skipped for the story in progress): the scene starts its music.
    engine::Event<> OnMenuShown;

    MainMenuUI() = default;

    // --- bound to the controls ------------------------------------------------------------------
    void PlayButtonPressed();
    void ShowChapters();
    // A tap on "Choose a chapter" while no chapter of the part is reached yet.
    void ExplainLockedChapters();
    void SwitchPart();
    void ShowSettings();
    void ShowAchievements();
    void Rate();
    void ShowVK();
    // The "Consent" button: the privacy policy page.
    void ShowPrivacyPolicy();
    void Login();
    void Exit();
    void LeftCheatButton() { OnCheatButtonPressed(1); }
    void RightCheatButton() { OnCheatButtonPressed(2); }

    void Play();
    void SetupUI();

    // --- read by the scene, tests and tools -----------------------------------------------------
    bool IsBonusPart() const { return isBonusPart.value; }
    bool IsUISetUp() const { return isUISetUp.value; }
    bool AnyWindowShown() const;
    SettingsUI* GetSettingsUI() const { return settingsUI.value; }

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    double SecondsUntilDue() const override {
        return isInitialized.value ? engine::kNeverDue : 0.0;
    }

private:
    void RunIfHasActiveSave();
    engine::Coroutine Entrance();
    void WhiteEffect_OnProgress(float value);
    void UpdateCheatsIcon();
    void OnCheatButtonPressed(int button);
    engine::Coroutine CheatCodeTimer();
    bool IsCodeCorrect() const;
    bool ShowNextNotice();
    void FireShow(engine::GameObject* object);

    engine::InstanceOnly<SettingsUI*> settingsUI{nullptr};
    engine::InstanceOnly<engine::GameObject*> achievementsUI{nullptr};
    engine::InstanceOnly<DialogueUI*> dialogue{nullptr};
    engine::InstanceOnly<ImageFader*> blackScreen{nullptr};
    engine::InstanceOnly<NewGameUI*> mainPartChaptersUI{nullptr};
    engine::InstanceOnly<NewGameUI*> bonusPartChaptersUI{nullptr};
    engine::InstanceOnly<ConsentWindowUI*> consentWindow{nullptr};
    engine::InstanceOnly<engine::Button*> chooseChapterButton{nullptr};
    engine::InstanceOnly<engine::GameObject*> chaptersLockedVeil{nullptr};
    engine::InstanceOnly<SocialGroupButton*> socailGroupButton{nullptr};
    engine::InstanceOnly<LangSwitchButton*> langSwitchButton{nullptr};
    engine::InstanceOnly<engine::GameObject*> rmaButton{nullptr};
    engine::InstanceOnly<engine::GameObject*> achievementsButton{nullptr};
    engine::InstanceOnly<engine::GameObject*> consentButton{nullptr};
    engine::InstanceOnly<engine::GameObject*> cheatIcon{nullptr};
    engine::InstanceOnly<engine::GameObject*> mainBackground{nullptr};
    engine::InstanceOnly<engine::GameObject*> bonusBackground{nullptr};
    engine::InstanceOnly<Localizer*> switchChapterText{nullptr};
    engine::InstanceOnly<WhiteSplashEffect*> whiteEffect{nullptr};
    engine::InstanceOnly<bool> isBonusPart{false};
    engine::InstanceOnly<bool> isUISetUp{false};
    engine::InstanceOnly<std::vector<int>> cheatPressings;
    engine::InstanceOnly<float> cheatCodeTimePassed{0.0f};
    engine::InstanceOnly<bool> isInitialized{false};
    engine::InstanceOnly<engine::Subscription> fadedIn;
};

}  // namespace game
