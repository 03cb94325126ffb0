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
    dialogue = ComponentAt<DialogueUI>(root, "YesNoDialogueUI");
    blackScreen = GetComponentInChildren<ImageFader>(true);
    mainPartChaptersUI = ComponentAt<NewGameUI>(root, "MainPartChaptersUI");
    bonusPartChaptersUI = ComponentAt<NewGameUI>(root, "BonusPartChaptersUI");
    consentWindow = GetComponentInChildren<ConsentWindowUI>(true);
    chooseChapterButton = ComponentAt<engine::Button>(root, "MainMenuItems/NewGame");
    chaptersLockedVeil = root->Find("MainMenuItems/NewGame/Locked");
    socailGroupButton = GetComponentInChildren<SocialGroupButton>(true);
    langSwitchButton = GetComponentInChildren<LangSwitchButton>(true);
    rmaButton = root->Find("RateButton");
    achievementsButton = root->Find("Achievements");
    consentButton = root->Find("Consent");
    cheatIcon = root->Find("CheatIcon");
    mainBackground = root->Find("MainBackground");
    bonusBackground = root->Find("BonusBackground");
    switchChapterText = ComponentAt<Localizer>(root, "MainMenuItems/SwitchChapter/Text");
    whiteEffect = ComponentAt<WhiteSplashEffect>(root, "WhiteSplash");

    if (SettingsTemplate) {
        engine::GameObject* copy = engine::Instantiate(SettingsTemplate, root);
        copy->name = "Settings";
        settingsUI = copy->GetComponent<SettingsUI>();
    }
    if (AchievementsTemplate) {
        engine::GameObject* copy = engine::Instantiate(AchievementsTemplate, root);
        copy->name = "AchievementsUI";
        achievementsUI = copy;
    }
}

void MainMenuUI::Start() {
    isBonusPart = GameApplication::WasBonusChapterStarted();
    if (whiteEffect)
        Subscribe(whiteEffect->OnProgress, [this](float p) { WhiteEffect_OnProgress(p); });
    UpdateCheatsIcon();
    if (blackScreen)
        blackScreen->gameObject()->SetActive(false);
    SetupUI();
}

void MainMenuUI::SetupUI() {
    if (mainBackground)
        mainBackground->SetActive(!isBonusPart);
    if (bonusBackground)
        bonusBackground->SetActive(isBonusPart);
    if (switchChapterText)
        switchChapterText->SetID(isBonusPart ? SWITCH_TO_MAIN : SWITCH_TO_BONUS);
    if (chooseChapterButton) {
        const char* first = isBonusPart ? "DLC_01" : "Chapter1";
        chooseChapterButton->interactable = GameApplication::GetChapterState(first) != nullptr;
        if (chaptersLockedVeil)
            chaptersLockedVeil->SetActive(!chooseChapterButton->interactable);
    }
    if (auto* title = ComponentAt<Localizer>(gameObject(), "TextLogo/Title"))
        title->SetID(isBonusPart ? TITLE_BONUS : TITLE_MAIN);
    isUISetUp = true;
}

bool MainMenuUI::AnyWindowShown() const {
    auto shown = [](auto* window) { return window && window->IsShown; };
    const AchievementsUI* achievements =
        achievementsUI ? achievementsUI->GetComponent<AchievementsUI>() : nullptr;
    return shown(dialogue.value) || shown(settingsUI.value) || shown(mainPartChaptersUI.value) ||
           shown(bonusPartChaptersUI.value) || shown(consentWindow.value) || shown(achievements);
}

void MainMenuUI::FixedUpdate() {
    if (!isInitialized) {
        isInitialized = true;
        auto decide = [self = engine::WeakHandle<MainMenuUI>(this)] {
            if (MainMenuUI* menu = self.Get())
                menu->RunIfHasActiveSave();
        };
        if (consentWindow)
            consentWindow->Show(decide);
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
    if (!dialogue || !GameApplication::Strings) {
        return false;
    }
    const std::optional<PlayerNotices::Notice> notice = PlayerNotices::Take();
    if (!notice) {
        return false;
    }
    dialogue->ShowMessage(Str(notice->Text) + "\n" + notice->Detail, Str(notice->Caption),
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
        if (blackScreen)
            blackScreen->gameObject()->SetActive(false);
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
    if (socailGroupButton)
        socailGroupButton->Show();
    if (langSwitchButton)
        langSwitchButton->Show();
    FireShow(rmaButton);
    FireShow(achievementsButton);
    FireShow(consentButton);
    FireShow(root->Find("PlayGames"));
    co_await engine::WaitForSeconds{1.75f};
}

// =============================================================================================
// Controls
// =============================================================================================

void MainMenuUI::PlayButtonPressed() {
    if (GameApplication::ShowChaptersOnPlay(isBonusPart)) {
        ShowChapters();
    } else {
        Play();
    }
}

void MainMenuUI::ExplainLockedChapters() {
    if (dialogue && !AnyWindowShown())
        dialogue->ShowMessage(Str(CHAPTERS_LOCKED_TEXT), Str(CHAPTERS_CAPTION),
                              [](DialogueUI::DialogueResult) {});
}

void MainMenuUI::ShowChapters() {
    NewGameUI* list = isBonusPart ? bonusPartChaptersUI.value : mainPartChaptersUI.value;
    if (!list)
        return;
    const bool bonus = isBonusPart;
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
    if (fadedIn->IsSubscribed()) {
        return;  // already on the way to the chat
    }
    const bool bonus = isBonusPart;
    if (!blackScreen) {
        GameApplication::StartGame(bonus);
        return;
    }
    blackScreen->gameObject()->SetActive(true);
    blackScreen->SetAlpha(0.0f);
    fadedIn = blackScreen->OnFadedIn.Subscribe([bonus] { GameApplication::StartGame(bonus); });
    blackScreen->FadeIn(FadeScreenTime);
}

void MainMenuUI::SwitchPart() {
    if (GameApplication::WasBonusChapterWarningShown() || GameApplication::WasGameCompletedOnce()) {
        isUISetUp = false;
        const bool wasBonus = isBonusPart;
        isBonusPart = !wasBonus;
        if (whiteEffect) {
            if (wasBonus)
                whiteEffect->StartBackward();
            else
                whiteEffect->StartForward();
        } else {
            SetupUI();
        }
        return;
    }
    if (!dialogue)
        return;
    dialogue->ShowYesNo(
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
    if (value > 0.5f && !isUISetUp) {
        SetupUI();
    }
}

void MainMenuUI::ShowSettings() {
    if (settingsUI)
        settingsUI->Show();
}

void MainMenuUI::ShowAchievements() {
    if (auto* window = achievementsUI ? achievementsUI->GetComponent<AchievementsUI>() : nullptr)
        window->Show();
}

void MainMenuUI::Rate() {
    RateMyAppUI::OpenMarketPage();
}

void MainMenuUI::ShowVK() {
    if (socailGroupButton)
        socailGroupButton->OpenGroup();
}

void MainMenuUI::ShowPrivacyPolicy() {
    PrivacyPolicy().ShowPrivacyPolicy();
}

void MainMenuUI::Login() {
    if (!GPGServices::IsSignedIn()) {
        GPGServices::Login(true);
        return;
    }
    if (!dialogue)
        return;
    dialogue->ShowYesNo(SIGN_OUT_TEXT, SIGN_OUT_CAPTION, [](DialogueUI::DialogueResult result) {
        if (result == DialogueUI::DialogueResult::Yes)
            GPGServices::Logout();
    });
}

void MainMenuUI::Exit() {
    if (!dialogue) {
        GameApplication::ExitGame();
        return;
    }
    dialogue->ShowYesNo(Str(EXIT_TEXT), Str(EXIT_CAPTION), [](DialogueUI::DialogueResult result) {
        if (result == DialogueUI::DialogueResult::Yes)
            GameApplication::ExitGame();
    });
}

// =============================================================================================
// The developer code
// =============================================================================================

void MainMenuUI::UpdateCheatsIcon() {
    if (cheatIcon)
        cheatIcon->SetActive(Cheats::IsEnabled());
}

void MainMenuUI::OnCheatButtonPressed(int button) {
    if (cheatPressings->empty()) {
        cheatCodeTimePassed = 0.0f;
        StartCoroutine(CheatCodeTimer());
    }
    cheatPressings->push_back(button);
    if (IsCodeCorrect()) {
        Cheats::EnableCheats();
        UpdateCheatsIcon();
    }
}

engine::Coroutine MainMenuUI::CheatCodeTimer() {
    while (cheatCodeTimePassed < cheatCodeTime) {
        cheatCodeTimePassed = cheatCodeTimePassed + engine::Time::deltaTime();
        co_await engine::WaitForEndOfFrame{};
    }
    cheatCodeTimePassed = 0.0f;
    cheatPressings->clear();
}

bool MainMenuUI::IsCodeCorrect() const {
    if (cheatPressings->size() != cheatCode.size())
        return false;
    for (std::size_t i = 0; i < cheatCode.size(); ++i) {
        if ((*cheatPressings)[i] != cheatCode[i])
            return false;
    }
    return true;
}

}  // namespace game
