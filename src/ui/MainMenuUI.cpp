#include "ui/MainMenuUI.h"

#include <optional>

#include "app/GameApplication.h"
#include "app/PlayerNotices.h"
#include "cheats/Cheats.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "services/GPGServices.h"
#include "story/StringsProject.h"
#include "ui/AchievementsUI.h"
#include "ui/ConsentWindowUI.h"
#include "ui/DialogueUI.h"
#include "ui/ImageFader.h"
#include "ui/LangSwitchButton.h"
#include "ui/Localizer.h"
#include "ui/NewGameUI.h"
#include "ui/PrivacyPolicy.h"
#include "ui/RateMyAppUI.h"
#include "ui/SettingsUI.h"
#include "ui/SocialGroupButton.h"
#include "ui/WhiteSplashEffect.h"

namespace game {

namespace {

std::string Str(int id) {
    return GameApplication::Strings ? GameApplication::Strings->GetById(id) : std::string();
}

template <class T>
T* ComponentAt(engine::GameObject* root, const char* path) {
    engine::GameObject* object = root->Find(path);
    return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace

// =============================================================================================
// Lifecycle
// =============================================================================================

void MainMenuUI::Awake() {
    engine::GameObject* root = gameObject();
    dialogue.value = ComponentAt<DialogueUI>(root, "YesNoDialogueUI");
    blackScreen.value = GetComponentInChildren<ImageFader>(true);
    mainPartChaptersUI.value = ComponentAt<NewGameUI>(root, "MainPartChaptersUI");
    bonusPartChaptersUI.value = ComponentAt<NewGameUI>(root, "BonusPartChaptersUI");
    consentWindow.value = GetComponentInChildren<ConsentWindowUI>(true);
    chooseChapterButton.value = ComponentAt<engine::Button>(root, "MainMenuItems/NewGame");
    chaptersLockedVeil.value = root->Find("MainMenuItems/NewGame/Locked");
    socailGroupButton.value = GetComponentInChildren<SocialGroupButton>(true);
    langSwitchButton.value = GetComponentInChildren<LangSwitchButton>(true);
    rmaButton.value = root->Find("RateButton");
    achievementsButton.value = root->Find("Achievements");
    consentButton.value = root->Find("Consent");
    cheatIcon.value = root->Find("CheatIcon");
    mainBackground.value = root->Find("MainBackground");
    bonusBackground.value = root->Find("BonusBackground");
    switchChapterText.value = ComponentAt<Localizer>(root, "MainMenuItems/SwitchChapter/Text");
    whiteEffect.value = ComponentAt<WhiteSplashEffect>(root, "WhiteSplash");

    if (SettingsTemplate) {
        engine::GameObject* copy = engine::Instantiate(SettingsTemplate, root);
        copy->name = "Settings";
        settingsUI.value = copy->GetComponent<SettingsUI>();
    }
    if (AchievementsTemplate) {
        engine::GameObject* copy = engine::Instantiate(AchievementsTemplate, root);
        copy->name = "AchievementsUI";
        achievementsUI.value = copy;
    }
}

void MainMenuUI::Start() {
    isBonusPart.value = GameApplication::WasBonusChapterStarted();
    if (whiteEffect.value)
        Subscribe(whiteEffect.value->OnProgress, [this](float p) { WhiteEffect_OnProgress(p); });
    UpdateCheatsIcon();
    if (blackScreen.value)
        blackScreen.value->gameObject()->SetActive(false);
    SetupUI();
}

void MainMenuUI::SetupUI() {
    if (mainBackground.value)
        mainBackground.value->SetActive(!isBonusPart.value);
    if (bonusBackground.value)
        bonusBackground.value->SetActive(isBonusPart.value);
    if (switchChapterText.value)
        switchChapterText.value->SetID(isBonusPart.value ? SWITCH_TO_MAIN : SWITCH_TO_BONUS);
    if (chooseChapterButton.value) {
        const char* first = isBonusPart.value ? "DLC_01" : "Chapter1";
        chooseChapterButton.value->interactable =
            GameApplication::GetChapterState(first) != nullptr;
        if (chaptersLockedVeil.value)
            chaptersLockedVeil.value->SetActive(!chooseChapterButton.value->interactable);
    }
    if (auto* title = ComponentAt<Localizer>(gameObject(), "TextLogo/Title"))
        title->SetID(isBonusPart.value ? TITLE_BONUS : TITLE_MAIN);
    isUISetUp.value = true;
}

bool MainMenuUI::AnyWindowShown() const {
    auto shown = [](auto* window) { return window && window->IsShown.value; };
    const AchievementsUI* achievements =
        achievementsUI.value ? achievementsUI.value->GetComponent<AchievementsUI>() : nullptr;
    return shown(dialogue.value) || shown(settingsUI.value) || shown(mainPartChaptersUI.value) ||
           shown(bonusPartChaptersUI.value) || shown(consentWindow.value) || shown(achievements);
}

void MainMenuUI::FixedUpdate() {
    if (!isInitialized.value) {
        isInitialized.value = true;
        auto decide = [self = engine::WeakHandle<MainMenuUI>(this)] {
            if (MainMenuUI* menu = self.Get())
                menu->RunIfHasActiveSave();
        };
        if (consentWindow.value)
            consentWindow.value->Show(decide);
        else
            decide();
    }
    if (AnyWindowShown()) {
        return;
    }
    if (ShowNextNotice()) {
        return;
    }
    if (engine::Input::GetKeyUp(engine::Key::Escape)) {
        Exit();
    }
}

// A progress problem found at start-up is told here too, when the menu is what the player sees.
bool MainMenuUI::ShowNextNotice() {
    if (!dialogue.value || !GameApplication::Strings) {
        return false;
    }
    const std::optional<PlayerNotices::Notice> notice = PlayerNotices::Take();
    if (!notice) {
        return false;
    }
    dialogue.value->ShowMessage(Str(notice->Text) + "\n" + notice->Detail, Str(notice->Caption),
                                [](DialogueUI::DialogueResult) {});
    return true;
}

// =============================================================================================
// The once-per-process decision and the entrance
// =============================================================================================

void MainMenuUI::RunIfHasActiveSave() {
    if (GameApplication::WasMainMenuShown || !GameApplication::WasQuestStarted() ||
        engine::Device::IsEditor()) {
        OnMenuShown.Invoke();
        StartCoroutine(Entrance());
        if (blackScreen.value)
            blackScreen.value->gameObject()->SetActive(false);
    } else {
        GameApplication::ResumeGame();
    }
    GameApplication::WasMainMenuShown = true;
}

void MainMenuUI::FireShow(engine::GameObject* object) {
    if (!object)
        return;
    if (auto* animator = object->GetComponent<engine::Animator>())
        animator->SetTrigger("Show");
}

engine::Coroutine MainMenuUI::Entrance() {
    engine::GameObject* root = gameObject();
    FireShow(root->Find("TextLogo"));
    if (auto* logo = ComponentAt<engine::AudioSource>(root, "Sounds/LogoSound"))
        logo->Play();
    co_await engine::WaitForSeconds{1.0f};
    auto* swing = ComponentAt<engine::AudioSource>(root, "Sounds/SwingSound");
    if (engine::GameObject* items = root->Find("MainMenuItems")) {
        for (engine::GameObject* item : items->children()) {
            FireShow(item);
            if (swing)
                swing->PlayDelayed(0.5f);
            co_await engine::WaitForSeconds{0.1f};
        }
    }
    co_await engine::WaitForSeconds{0.5f};
    if (socailGroupButton.value)
        socailGroupButton.value->Show();
    if (langSwitchButton.value)
        langSwitchButton.value->Show();
    FireShow(rmaButton.value);
    FireShow(achievementsButton.value);
    FireShow(consentButton.value);
    FireShow(root->Find("PlayGames"));
    co_await engine::WaitForSeconds{1.75f};
}

// =============================================================================================
// Controls
// =============================================================================================

void MainMenuUI::PlayButtonPressed() {
    if (GameApplication::ShowChaptersOnPlay(isBonusPart.value)) {
        ShowChapters();
    } else {
        Play();
    }
}

void MainMenuUI::ExplainLockedChapters() {
    if (dialogue.value && !AnyWindowShown())
        dialogue.value->ShowMessage(Str(CHAPTERS_LOCKED_TEXT), Str(CHAPTERS_CAPTION),
                                    [](DialogueUI::DialogueResult) {});
}

void MainMenuUI::ShowChapters() {
    NewGameUI* list = isBonusPart.value ? bonusPartChaptersUI.value : mainPartChaptersUI.value;
    if (!list)
        return;
    const bool bonus = isBonusPart.value;
    list->Show(!bonus,
               [self = engine::WeakHandle<MainMenuUI>(this), bonus](const std::string& chapterId) {
                   if (bonus)
                       GameApplication::ResetBonusPartProgress();
                   else
                       GameApplication::ResetMainPartProgress();
                   const ChapterFiguresState* state = GameApplication::GetChapterState(chapterId);
                   if (state)
                       GameApplication::ChapterToStartFrom = *state;
                   else
                       GameApplication::ChapterToStartFrom.reset();
                   if (MainMenuUI* menu = self.Get())
                       menu->Play();
               });
}

void MainMenuUI::Play() {
    if (fadedIn.value.IsSubscribed()) {
        return;  // already on the way to the chat
    }
    const bool bonus = isBonusPart.value;
    if (!blackScreen.value) {
        GameApplication::StartGame(bonus);
        return;
    }
    blackScreen.value->gameObject()->SetActive(true);
    blackScreen.value->SetAlpha(0.0f);
    fadedIn.value =
        blackScreen.value->OnFadedIn.Subscribe([bonus] { GameApplication::StartGame(bonus); });
    blackScreen.value->FadeIn(FadeScreenTime);
}

void MainMenuUI::SwitchPart() {
    if (GameApplication::WasBonusChapterWarningShown() || GameApplication::WasGameCompletedOnce()) {
        isUISetUp.value = false;
        const bool wasBonus = isBonusPart.value;
        isBonusPart.value = !wasBonus;
        if (whiteEffect.value) {
            if (wasBonus)
                whiteEffect.value->StartBackward();
            else
                whiteEffect.value->StartForward();
        } else {
            SetupUI();
        }
        return;
    }
    if (!dialogue.value)
        return;
    dialogue.value->ShowYesNo(
        Str(BONUS_NOTICE_TEXT), Str(BONUS_NOTICE_CAPTION),
        [self = engine::WeakHandle<MainMenuUI>(this)](DialogueUI::DialogueResult result) {
            MainMenuUI* menu = self.Get();
            if (menu && result == DialogueUI::DialogueResult::Yes) {
                GameApplication::SetBonusChapterWarningShown(true);
                menu->SwitchPart();
            }
        });
}

void MainMenuUI::WhiteEffect_OnProgress(float value) {
    if (value > 0.5f && !isUISetUp.value) {
        SetupUI();
    }
}

void MainMenuUI::ShowSettings() {
    if (settingsUI.value)
        settingsUI.value->Show();
}

void MainMenuUI::ShowAchievements() {
    if (auto* window =
            achievementsUI.value ? achievementsUI.value->GetComponent<AchievementsUI>() : nullptr)
        window->Show();
}

void MainMenuUI::Rate() {
    RateMyAppUI::OpenMarketPage();
}

void MainMenuUI::ShowVK() {
    if (socailGroupButton.value)
        socailGroupButton.value->OpenGroup();
}

void MainMenuUI::ShowPrivacyPolicy() {
    PrivacyPolicy().ShowPrivacyPolicy();
}

void MainMenuUI::Login() {
    if (!GPGServices::IsSignedIn()) {
        GPGServices::Login(true);
        return;
    }
    if (!dialogue.value)
        return;
    dialogue.value->ShowYesNo(SIGN_OUT_TEXT, SIGN_OUT_CAPTION,
                              [](DialogueUI::DialogueResult result) {
                                  if (result == DialogueUI::DialogueResult::Yes)
                                      GPGServices::Logout();
                              });
}

void MainMenuUI::Exit() {
    if (!dialogue.value) {
        GameApplication::ExitGame();
        return;
    }
    dialogue.value->ShowYesNo(Str(EXIT_TEXT), Str(EXIT_CAPTION),
                              [](DialogueUI::DialogueResult result) {
                                  if (result == DialogueUI::DialogueResult::Yes)
                                      GameApplication::ExitGame();
                              });
}

// =============================================================================================
// The developer code
// =============================================================================================

void MainMenuUI::UpdateCheatsIcon() {
    if (cheatIcon.value)
        cheatIcon.value->SetActive(Cheats::IsEnabled());
}

void MainMenuUI::OnCheatButtonPressed(int button) {
    if (cheatPressings.value.empty()) {
        cheatCodeTimePassed.value = 0.0f;
        StartCoroutine(CheatCodeTimer());
    }
    cheatPressings.value.push_back(button);
    if (IsCodeCorrect()) {
        Cheats::EnableCheats();
        UpdateCheatsIcon();
    }
}

engine::Coroutine MainMenuUI::CheatCodeTimer() {
    while (cheatCodeTimePassed.value < cheatCodeTime) {
        cheatCodeTimePassed.value = cheatCodeTimePassed.value + engine::Time::deltaTime();
        co_await engine::WaitForEndOfFrame{};
    }
    cheatCodeTimePassed.value = 0.0f;
    cheatPressings.value.clear();
}

bool MainMenuUI::IsCodeCorrect() const {
    if (cheatPressings.value.size() != cheatCode.size())
        return false;
    for (std::size_t i = 0; i < cheatCode.size(); ++i) {
        if (cheatPressings.value[i] != cheatCode[i])
            return false;
    }
    return true;
}

}  // namespace game
