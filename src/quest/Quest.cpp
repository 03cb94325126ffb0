#include "quest/Quest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <utility>

#include "achievements/AchievementsSystem.h"
#include "achievements/BonusPartEndings.h"
#include "achievements/MainPartEndings.h"
#include "app/GameApplication.h"
#include "app/PlayerNotices.h"
#include "cheats/Cheats.h"
#include "common/TextExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "minigames/Minigame.h"
#include "quest/AwayClock.h"
#include "quest/ChatUI.h"
#include "quest/LeftTheChat.h"
#include "quest/MessageList.h"
#include "quest/MessageUI.h"
#include "quest/MusicMixer.h"
#include "quest/PumpStep.h"
#include "services/GameAnalytics.h"
#include "story/ContentError.h"
#include "ui/AchievementWidgetContainer.h"
#include "ui/AchievementWidgetUI.h"
#include "ui/AchievementsUI.h"
#include "ui/DialogueUI.h"
#include "ui/ImageFader.h"
#include "ui/LastSeenLabel.h"
#include "ui/RateMyAppUI.h"
#include "ui/SettingsUI.h"

namespace game {

namespace {

constexpr std::int32_t kToMainMenu = 3420;
constexpr std::int32_t kFailToMainMenu = 3422;
constexpr std::int32_t kRestartFromKeyPoint = 3423;
constexpr std::int32_t kExitText = 3424;
constexpr std::int32_t kExitCaption = 3425;
constexpr std::int32_t kSkipWaitText = 3435;
constexpr std::int32_t kSkipWaitCaption = 3436;
constexpr float kDelayAfterChoice = 1.5f;
constexpr float kSavedNoticeSeconds = 1.2f;
constexpr std::int32_t kCannotLoadCaption = 3450;
constexpr std::int32_t kBadEnding = 3332;
constexpr std::int32_t kGoodEnding = 3333;
constexpr std::int32_t kEndingsFound = 3334;
constexpr std::int32_t kMissingChapterText = 3455;

// Length in UTF-16 code units: characters beyond the basic plane count twice.
std::size_t Utf16Length(const std::string& text) {
    std::size_t units = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80) {
            continue;
        }
        units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}

}  // namespace

// A copy takes the settings; the run-time state belongs to the original.
Quest::Quest(const Quest& other) = default;

Quest::~Quest() = default;

const StringsProject& Quest::Strings() const {
    static const StringsProject empty;
    return GameApplication::Strings ? *GameApplication::Strings : empty;
}

std::string Quest::ActiveChapterId() const {
    if (gameSave && gameSave->ActiveChapter && gameSave->ActiveChapter->VideId) {
        return *gameSave->ActiveChapter->VideId;
    }
    return {};
}

void Quest::ReportBlock(std::int32_t nodeId) {
    if (AchievementsSystem* achievements = GameApplication::GetAchievements()) {
        achievements->OnBlock(ActiveChapterId(), nodeId);
    }
}

engine::Text* Quest::FindText(engine::GameObject* root, const char* path) {
    engine::GameObject* object = root->Find(path);
    return object ? object->GetComponent<engine::Text>() : nullptr;
}

void Quest::SetActive(engine::GameObject* object, bool active) {
    if (object && object->activeSelf() != active) {
        object->SetActive(active);
    }
}

// =============================================================================================
// Scene start
// =============================================================================================

void Quest::FindReferences() {
    engine::GameObject* root = gameObject();
    buttonsPanel = root->Find("ButtonsPanel");
    firstChoiceButton = root->Find("ButtonsPanel/FirstChoiceButton");
    secondChoiceButton = root->Find("ButtonsPanel/SecondChoiceButton");
    startMinigameButton = root->Find("StartMinigamePanel/StartButton");
    savedNotice = root->Find("SavedNotice");
    choice1 = FindText(root, "ButtonsPanel/FirstChoiceButton/Text");
    choice2 = FindText(root, "ButtonsPanel/SecondChoiceButton/Text");
    printingStatusPanel = root->Find("PrintingPanel");
    waitingPanel = root->Find("WaitingPanel");
    waitingText = FindText(root, "WaitingPanel/Text");
    waitingMinigamePanel = root->Find("StartMinigamePanel");
    onlineStatus = root->Find("TopPanel/StatusOnline");
    offlineStatus = root->Find("TopPanel/StatusOffline");
    if (engine::GameObject* label = root->Find("TopPanel/StatusOffline/Label")) {
        offlineLabel = label->GetComponent<LastSeenLabel>();
    }
    if (engine::GameObject* window = root->Find("YesNoDialogueUI")) {
        yesNoDialogue = window->GetComponent<DialogueUI>();
    }
    karmaLabel = FindText(root, "TopPanel/CheatsButton/Karma");
    messagesList = root->GetComponentInChildren<MessageList>(true);
    blackScreen = root->GetComponentInChildren<ImageFader>(true);
    rma = root->GetComponentInChildren<RateMyAppUI>(true);
    minigames->FindIn(*root);
}

void Quest::Awake() {
    FindReferences();
    if (SettingsUI) {
        engine::GameObject* window = engine::Instantiate(SettingsUI, gameObject());
        window->name = "SettingsUI";
        settingsWindow = window->GetComponent<game::SettingsUI>();
        if (settingsWindow) {
            // The chat takes the new message speed while the player moves the slider.
            Subscribe(settingsWindow->OnSettingsApplied,
                      [this](const Settings& applied) { ApplySettings(applied); });
        }
    }
    if (AchievementsUI) {
        engine::GameObject* window = engine::Instantiate(AchievementsUI, gameObject());
        window->name = "AchievementsUI";
        achievementsWindow = window->GetComponent<game::AchievementsUI>();
    }
    settings->SetToDefault();
    settings->Load();
    musicMixer = GetComponent<MusicMixer>();
    if (musicMixer) {
        musicMixer->PlayNoMusic(true);
    }
    switcher = GetComponent<ChatUI>();
}

void Quest::Start() {
    gameSave = GameApplication::CreateNewGameSave();
    if (auto* own = GetComponent<engine::RectTransform>()) {
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(own);
    }
    if (messagesList) {
        if (auto* chat = messagesList->GetComponent<engine::RectTransform>()) {
            engine::LayoutRebuilder::ForceRebuildLayoutImmediate(chat);
        }
    }
    try {
        LoadGame();
    } catch (const ContentError& error) {
        // The chapter cannot be played: the error screen says why.
        nodeData = nullptr;
        GameApplication::ReportContentError(error.what());
    }
    ApplyTimeAway();
    ShowParticipantsOfActiveChapter();
    ShowWhoIsTyping();
    FadeInFromBlack();
    ApplyPassedTimeFromTimer();
    if (switcher) {
        switcher->SetupUI(GameApplication::WasBonusChapterStarted());
    }
    if (AchievementsSystem* achievements = GameApplication::GetAchievements()) {
        achievementSubscription = achievements->OnCompleted.Subscribe(
            [this](Achievement& achievement) { ShowAchievementWidget(achievement); });
    }
}

void Quest::OnDestroy() {
    achievementSubscription->Reset();
    fadeInSubscription->Reset();
    fadeOutSubscription->Reset();
}

void Quest::LoadGame() {
    SetMode(Mode::Messages);
    if (gameSave->Load() && gameSave->ActiveChapter && gameSave->ActiveChapter->VideId) {
        if (ActiveChapterExists()) {
            ResumeGame();
            return;
        }
        // The content changed or the file was edited: every start would fail the same way.
        // The save is kept as a damaged copy and the story line starts afresh.
        const std::filesystem::path kept =
            engine::Files::MoveAside(gameSave->GetPathToGameSaveFile());
        engine::Log::Error("The save names chapter \"" + *gameSave->ActiveChapter->VideId +
                           "\", which the game does not have; the save is kept as " +
                           (kept.empty() ? std::string("<not moved>") : kept.string()) +
                           " and the story line starts afresh");
        PlayerNotices::Post("missing chapter " + gameSave->GetPathToGameSaveFile().string(),
                            {kCannotLoadCaption, kMissingChapterText, kept.string()});
    }
    StartNewGame();
}

bool Quest::ActiveChapterExists() const {
    const std::string& id = *gameSave->ActiveChapter->VideId;
    return game::Dialogue::IsValidChapterId(id) &&
           engine::Files::IsFile(engine::Files::AssetPath(id + ".json"));
}

void Quest::StartNewGame() {
    const bool bonus = GameApplication::WasBonusChapterStarted();
    gameSave->ResetProgress();
    std::string chapter = bonus ? "DLC_01" : "Chapter1";
    std::int32_t karma = 0;
    if (GameApplication::ChapterToStartFrom) {
        chapter = GameApplication::ChapterToStartFrom->VideID;
        karma = GameApplication::ChapterToStartFrom->Karma;
        GameApplication::ChapterToStartFrom.reset();
    }
    gameSave->BeginChapter(chapter);
    gameSave->Karma = karma;
    gameSave->Save();
    LoadChapter(chapter);
    if (messagesList) {
        messagesList->AddChapterTitle(chapter);
    }
    GameApplication::OnNewChapterStarted(chapter, karma);
    GameAnalytics::OnQuestChapterStarted(chapter);
}

void Quest::LoadChapter(const std::string& name) {
    // History bubbles still to be shown point into earlier scripts: keep them loaded.
    if (Dialogue) {
        playedDialogues->push_back(std::move(Dialogue.value));
    }
    nodeData = nullptr;
    Dialogue = Dialogue::Load(name);
    nodeData = std::make_unique<NodeTraveller>(*Dialogue, Strings());
    OnChapterLoaded.Invoke(name);
}

// =============================================================================================
// Modes and panels
// =============================================================================================

void Quest::SetMode(Mode newMode) {
    // The rating is asked for when a wait is over, never over a running countdown.
    const bool waitEnded = mode == Mode::Waiting && newMode == Mode::Messages;
    mode = newMode;
    const bool buttons = mode == Mode::Choice || mode == Mode::GameOver;
    SetActive(buttonsPanel, buttons);
    SetActive(printingStatusPanel, mode == Mode::Messages);
    SetActive(waitingPanel, mode == Mode::Waiting);
    SetActive(waitingMinigamePanel, mode == Mode::WaitMinigame);
    if (blackScreen) {
        SetActive(blackScreen->gameObject(), mode == Mode::Loading);
    }
    if (mode != Mode::Loading) {
        const bool offline = mode == Mode::Waiting || mode == Mode::GameOver;
        SetActive(onlineStatus, !offline);
        SetActive(offlineStatus, offline);
    }
    OnModeChanged.Invoke(mode);
    if (waitEnded && rma) {
        rma->Show(ActiveChapterId());
    }
}

bool Quest::ShowNextNotice() {
    if (!yesNoDialogue) {
        return false;
    }
    const std::optional<PlayerNotices::Notice> notice = PlayerNotices::Take();
    if (!notice) {
        return false;
    }
    yesNoDialogue->ShowMessage(Strings().GetById(notice->Text) + "\n" + notice->Detail,
                               Strings().GetById(notice->Caption),
                               [](DialogueUI::DialogueResult) {});
    return true;
}

bool Quest::AnyWindowShown() const {
    return (yesNoDialogue && yesNoDialogue->IsShown) || (rma && rma->IsShown) ||
           (settingsWindow && settingsWindow->IsShown) ||
           (achievementsWindow && achievementsWindow->IsShown);
}

// =============================================================================================
// The pump
// =============================================================================================

bool Quest::PressButtonForKey() {
    // The keys press the buttons, so they act (and sound) exactly as a tap does.
    auto press = [](engine::GameObject* object) {
        auto* button = object && object->activeInHierarchy()
                           ? object->GetComponent<engine::Button>()
                           : nullptr;
        if (!button || !button->IsInteractable())
            return false;
        button->onClick.Invoke();
        return true;
    };
    if (mode == Mode::WaitMinigame && (engine::Input::GetKeyUp(engine::Key::Space) ||
                                       engine::Input::GetKeyUp(engine::Key::Return))) {
        return press(startMinigameButton);
    }
    if (mode == Mode::Choice || mode == Mode::GameOver) {
        if (engine::Input::GetKeyUp(engine::Key::Num1))
            return press(firstChoiceButton);
        if (engine::Input::GetKeyUp(engine::Key::Num2))
            return press(secondChoiceButton);
    }
    return false;
}

void Quest::FixedUpdate() {
    // Before the early returns: the developer panel changes karma while it is open.
    if (karmaLabel && gameSave && Cheats::IsEnabled()) {
        const std::string karma = std::to_string(gameSave->Karma);
        if (karmaLabel->GetText() != karma)
            karmaLabel->SetText(karma);
    }
    if (!AnyWindowShown() && PressButtonForKey()) {
        return;
    }
    if (AnyWindowShown() || mode == Mode::Loading || mode == Mode::WaitMinigame) {
        return;
    }
    if (ShowNextNotice()) {
        return;
    }
    const bool cheats = Cheats::IsEnabled();
    if (cheats && engine::Input::GetKeyUp(engine::Key::Space)) {
        timePassed += messagesDelay;
    }
    if (engine::Input::GetKeyUp(engine::Key::Escape)) {
        ExitToMainMenu();
        return;
    }
    if (engine::Input::GetKeyUp(engine::Key::S)) {
        if (gameSave && gameSave->Save()) {
            ShowSavedNotice();
        }
        return;
    }
    if (mode == Mode::Choice) {
        return;
    }
    // The step's own length: the frame's unscaled time would count once per catch-up step.
    timePassed += engine::Time::fixedDeltaTime();
    try {
        ProccessNode();
    } catch (const ContentError& error) {
        nodeData = nullptr;
        GameApplication::ReportContentError(error.what());
    }
    ShowWhoIsTyping();
}

void Quest::ShowWhoIsTyping() {
    if (!switcher || !messagesList || mode != Mode::Messages) {
        return;
    }
    // Called every step, worked out only when the bubble to come has changed.
    const TypingFor now{nodeData.get(), nodeData ? nodeData->Current : nullptr,
                        nodeData ? nodeData->MessageIndex : -1};
    if (typingShownFor.value && *typingShownFor.value == now) {
        return;
    }
    typingShownFor = now;
    // The one typing is the speaker of the bubble to come; a system line has nobody.
    const MessageUI* sample = nullptr;
    if (nodeData && nodeData->Current) {
        const PumpStep step = PumpStep::At(*nodeData, Karma(), Rules(), Strings());
        if (step.action == PumpStep::Action::Bubble) {
            sample = messagesList->GetMessageSampleBy(step.speaker);
        }
    }
    switcher->ShowTyping(sample);
}

void Quest::ShowParticipantsOfActiveChapter() {
    if (!switcher || !messagesList || !gameSave || !gameSave->ActiveChapter) {
        return;
    }
    switcher->ClearParticipants();
    auto add = [this](const MessageState& record) {
        if (record.Type == MessageType::Npc) {
            switcher->AddParticipant(messagesList->GetMessageSampleBy(record.NPC));
        } else if (record.Type == MessageType::System && Dialogue) {
            if (const Node* node = Dialogue->GetNodeById(record.ID)) {
                for (const std::string& line : node->GetPhrases(Strings())) ShowWhoLeft(line);
            }
        }
    };
    for (const MessageState& record : gameSave->ActiveChapter->Messages) {
        add(record);
    }
    if (gameSave->ActiveRecord) {
        add(*gameSave->ActiveRecord);
    }
}

void Quest::ShowWhoLeft(const std::string& systemLine) {
    if (!switcher || !messagesList)
        return;
    if (const std::optional<NpcType> left = WhoLeftTheChat(systemLine, Strings()))
        switcher->RemoveParticipant(messagesList->GetMessageSampleBy(*left));
}

double Quest::SecondsUntilDue() const {
    if (AnyWindowShown() || mode == Mode::Choice || mode == Mode::GameOver || !nodeData ||
        !nodeData->Current) {
        return engine::kNeverDue;  // the player's move, or nothing left to tell
    }
    // Steps until timePassed reaches `target`, added up in floats as FixedUpdate adds them.
    auto stepsUntil = [this](float target) {
        float passed = *timePassed;
        int steps = 0;
        while (passed < target && steps < 100000) {
            passed += engine::Time::fixedDeltaTime();
            ++steps;
        }
        return std::max(steps, 1);
    };
    const PumpStep::Action action = PumpStep::At(*nodeData, Karma(), Rules(), Strings()).action;
    if (mode == Mode::Waiting && action == PumpStep::Action::Wait) {
        return engine::Time::UnscaledSecondsUntilFixedStep(
            stepsUntil(std::floor(*timePassed) + 1.0f));
    }
    const bool delayed = action == PumpStep::Action::Bubble ||
                         action == PumpStep::Action::SystemLine ||
                         action == PumpStep::Action::Minigame;
    if (mode == Mode::Messages && delayed && !(currentMinigame && MinigameIsRunning())) {
        return engine::Time::UnscaledSecondsUntilFixedStep(stepsUntil(messagesDelay));
    }
    return 0.0;
}

void Quest::ProccessNode() {
    while (true) {
        if (!nodeData || !nodeData->Current) {
            return;
        }
        if (mode == Mode::Loading || mode == Mode::GameOver || mode == Mode::WaitMinigame) {
            return;
        }
        if (currentMinigame && MinigameIsRunning()) {
            ProccessMinigameMessage();
            return;
        }
        const Node& node = *nodeData->Current;
        const PumpStep step = PumpStep::At(*nodeData, Karma(), Rules(), Strings());
        switch (step.action) {
            case PumpStep::Action::KarmaCheck:
                ResolveBonusKarmaCheck(node, step);
                return;
            case PumpStep::Action::Choice:
                ShowChoicesToPlayer();
                ReportBlock(node.ID);
                return;
            case PumpStep::Action::GameEnd:
            case PumpStep::Action::NextChapter: {
                // A next-chapter ending replaces the script the node lives in.
                const std::int32_t nodeId = node.ID;
                ProccessEnding(node, step);
                ReportBlock(nodeId);
                return;
            }
            case PumpStep::Action::Wait:
                ProccessWaitMessage(node);
                return;
            default:
                break;  // a bubble, once its delay is due
        }
        if (mode != Mode::Messages) {
            SetMode(Mode::Messages);
        }
        if (timePassed < messagesDelay) {
            return;
        }
        timePassed -= messagesDelay;
        ProccessMessages();
    }
}

void Quest::ProccessMessages() {
    if (!nodeData || !nodeData->Current) {
        return;
    }
    const Node& node = *nodeData->Current;
    const std::string text = nodeData->MessageForChat();
    const PumpStep step = PumpStep::At(*nodeData, Karma(), Rules(), Strings());
    if (step.action == PumpStep::Action::Minigame) {
        SetMode(Mode::WaitMinigame);
        return;
    }
    if (step.action == PumpStep::Action::SystemLine) {
        if (messagesList) {
            messagesList->AddSystemMessage(text, true, true);
        }
        ShowWhoLeft(text);
        gameSave->AddSystemMessage(node.ID);
    } else {
        if (step.music) {
            ProccessMusicTag(node);
        }
        const NpcType speaker = step.speaker;
        if (messagesList) {
            messagesList->AddNpcMessage(text, speaker, true, true);
            if (switcher) {
                switcher->AddParticipant(messagesList->GetMessageSampleBy(speaker));
            }
        }
        gameSave->AddNpcMessage(node.ID, speaker);
        // Karma is added once the bubble's own record is open: added before it, a KARMA line
        // that opens a chapter (no open record yet) would be lost. Closed records carry the
        // same totals either way.
        if (step.karma && gameSave->ActiveRecord) {
            gameSave->DecreaseKarma(*step.karma);
        } else if (step.badKarma) {
            engine::Log::Warning("Quest: node " + std::to_string(node.ID) +
                                 " has a KARMA extra that is not a whole number: \"" +
                                 node.LocalizedExtra(Strings()) + "\"");
        }
        messagesDelay = EvaluateMessageDelay(text);
    }
    // The journal is written as each bubble lands: a killed process loses at most this one.
    gameSave->WriteLatest();
    NextBlock();
}

void Quest::NextBlock() {
    if (!nodeData) {
        return;
    }
    nodeData->Next();
    if (nodeData->Current) {
        ReportBlock(nodeData->Current->ID);
    }
}

float Quest::EvaluateMessageDelay(const std::string& message) const {
    const float length = static_cast<float>(Utf16Length(message));
    const float base = std::clamp(length / 20.0f, 1.5f, 7.0f);
    const float speed = settings->MessagesSpeed;
    if (!(speed > 0.0f)) {
        return 7.0f;  // no speed, or a broken one: the slowest delay
    }
    return std::clamp(base / speed, 0.3f, 7.0f);
}

void Quest::MoveToNode(std::int32_t id) {
    if (nodeData) {
        nodeData->SetNode(id);
        SetMode(Mode::Messages);
    }
}

void Quest::MoveToNextMessage() {
    if (nodeData) {
        timePassed = 0.0f;
        NextBlock();
    }
}

void Quest::ExitToMainMenu() {
    auto leave = [self = engine::WeakHandle<Quest>(this)] {
        if (Quest* quest = self.Get()) {
            if (quest->gameSave) {
                quest->gameSave->Save();
            }
        }
        GameApplication::ExitToMainMenu();
    };
    if (!yesNoDialogue) {
        leave();
        return;
    }
    yesNoDialogue->ShowYesNo(Strings().GetById(kExitText), Strings().GetById(kExitCaption),
                             [leave](DialogueUI::DialogueResult result) {
                                 if (result == DialogueUI::DialogueResult::Yes) {
                                     leave();
                                 }
                             });
}

void Quest::ShowSettings() {
    if (settingsWindow)
        settingsWindow->Show();
}

void Quest::ApplySettings(const Settings& newSettings) {
    settings = newSettings;
}

void Quest::ShowAchievementWindow() {
    if (achievementsWindow)
        achievementsWindow->Show();
}

void Quest::ShowAchievementWidget(Achievement& achievement) {
    // Looked up here rather than kept: completions are rare, and the stack may be absent.
    auto* banners = GetComponentInChildren<AchievementWidgetContainer>(true);
    AchievementWidgetUI* banner = banners ? banners->Show(achievement) : nullptr;
    if (!banner) {
        return;
    }
    // A tap on any banner clears them all, the waiting ones too, and opens the list.
    banner->Keep(banner->OnClicked.Subscribe(
        [self = engine::WeakHandle<Quest>(this), banners](AchievementWidgetUI&) {
            if (Quest* quest = self.Get()) {
                banners->ClearAll();
                quest->ShowAchievementWindow();
            }
        }));
}

void Quest::FadeThen(bool toBlack, std::function<void()> then) {
    if (!blackScreen || FadeScreenTime <= 0.0f || !blackScreen->isActiveAndEnabled()) {
        // Nothing would report the end of the fade.
        if (blackScreen) {
            blackScreen->SetAlpha(toBlack ? 1.0f : 0.0f);
        }
        then();
        return;
    }
    engine::Subscription& subscription = toBlack ? fadeInSubscription : fadeOutSubscription;
    auto& finished = toBlack ? blackScreen->OnFadedIn : blackScreen->OnFadedOut;
    subscription = finished.Subscribe([this, toBlack, then = std::move(then)] {
        std::function<void()> next = then;
        (toBlack ? fadeInSubscription : fadeOutSubscription)->Reset();
        next();
    });
    if (toBlack) {
        blackScreen->FadeIn(FadeScreenTime);
    } else {
        blackScreen->FadeOut(FadeScreenTime);
    }
}

void Quest::ShowSavedNotice() {
    if (!savedNotice) {
        return;
    }
    if (savedNoticeRun->IsRunning()) {
        StopCoroutine(savedNoticeRun);
    }
    savedNoticeRun = StartCoroutine(ShowSavedNoticeFor(kSavedNoticeSeconds));
}

engine::Coroutine Quest::ShowSavedNoticeFor(float seconds) {
    // Shown at once, faded out after a moment: the player knows the S key did something.
    auto* group = savedNotice->GetComponent<engine::CanvasGroup>();
    if (group) {
        group->alpha = 1.0f;
    }
    savedNotice->SetActive(true);
    co_await engine::WaitForSeconds{seconds};
    constexpr float kFade = 0.3f;
    for (float t = 0.0f; group && t < kFade; t += engine::Time::deltaTime()) {
        group->alpha = 1.0f - t / kFade;
        co_await engine::NextFrame{};
    }
    savedNotice->SetActive(false);
}

void Quest::FadeInFromBlack() {
    const Mode remembered = mode;
    SetMode(Mode::Loading);
    FadeThen(false, [this, remembered] { SetMode(remembered); });
}

// =============================================================================================
// Waits
// =============================================================================================

std::int32_t Quest::GetWaitAfter(const Node& node, const StringsProject& strings) {
    return PumpStep::WaitSeconds(node, strings);
}

std::int32_t Quest::GetWaitAfter(const Node& node) const {
    return GetWaitAfter(node, Strings());
}

std::string Quest::FormatCountdown(std::int32_t remaining) {
    char label[32];
    std::snprintf(label, sizeof label, "%02d:%02d", remaining / 60, remaining % 60);
    return label;
}

void Quest::ProccessWaitMessage(const Node& node) {
    const std::int32_t length = GetWaitAfter(node);
    if (mode == Mode::Messages) {
        const std::vector<std::string> phrases = node.GetPhrases(Strings());
        if (messagesList) {
            messagesList->AddSystemMessage(phrases.empty() ? std::string() : phrases.front(), true,
                                           true);
        }
        gameSave->AddSystemMessage(node.ID);
        gameSave->WriteLatest();
        SetMode(Mode::Waiting);
        if (waitingText) {
            // Shown at once, not one step later.
            waitingText->SetText(
                FormatCountdown(length - static_cast<std::int32_t>(std::trunc(timePassed))));
        }
        ReportBlock(node.ID);
        GameAnalytics::OnWaitBlock();
        if (length > 30) {
            GameAnalytics::OnLongWaitBlock();
        }
        return;
    }
    if (mode != Mode::Waiting) {
        return;
    }
    if (gameSave->ActiveRecord) {
        gameSave->ActiveRecord->PassedTime = timePassed;
    }
    if (timePassed >= static_cast<float>(length)) {
        timePassed -= static_cast<float>(length);
        nodeData->Next();
        SetMode(Mode::Messages);
        return;
    }
    if (waitingText) {
        waitingText->SetText(
            FormatCountdown(length - static_cast<std::int32_t>(std::trunc(timePassed))));
    }
}

void Quest::SkipWaiting() {
    auto skip = [self = engine::WeakHandle<Quest>(this)] {
        Quest* quest = self.Get();
        if (quest && quest->nodeData) {
            quest->timePassed = 0.0f;
            quest->NextBlock();
        }
    };
    if (!yesNoDialogue) {
        skip();
        return;
    }
    yesNoDialogue->ShowYesNo(Strings().GetById(kSkipWaitText), Strings().GetById(kSkipWaitCaption),
                             [skip](DialogueUI::DialogueResult result) {
                                 if (result == DialogueUI::DialogueResult::Yes) {
                                     skip();
                                 }
                             });
}

void Quest::ApplyPassedTimeFromTimer() {
    timePassed += static_cast<float>(GameApplication::PassedTimeFromTimer);
    GameApplication::PassedTimeFromTimer = 0;
}

void Quest::OnApplicationPause(bool paused) {
    const bool waiting = mode == Mode::Waiting;
    if (!paused) {
        // The wait went on while the player was away: the clock's time counts now.
        if (waiting)
            timePassed += AwayClock::TakeAwaySeconds();
        return;
    }
    if (waiting)
        AwayClock::Store();
    // The process may not come back (the window closed, the system stopped it): the journal
    // is written, with the time already waited, so that the next start rebuilds this chat.
    if (gameSave) {
        if (waiting && gameSave->ActiveRecord)
            gameSave->ActiveRecord->PassedTime = timePassed;
        gameSave->Save();
    }
}

void Quest::ApplyTimeAway() {
    if (mode != Mode::Waiting) {
        // Left during a wait that has since been skipped or played on elsewhere.
        AwayClock::Forget();
        return;
    }
    // A wait left by closing the game: the time since counts as an absence, and the contact
    // has been offline since the wait began, not since this start.
    const float waitedBefore = timePassed;
    engine::LocalDateTime leftAt;
    timePassed += AwayClock::TakeAwaySeconds(&leftAt);
    if (waitingText && nodeData && nodeData->Current) {
        waitingText->SetText(FormatCountdown(GetWaitAfter(*nodeData->Current) -
                                             static_cast<std::int32_t>(std::trunc(timePassed))));
    }
    if (offlineLabel) {
        offlineLabel->SetSeenAt(AwayClock::Before(leftAt, waitedBefore));
    }
}

// =============================================================================================
// Choices, karma and endings
// =============================================================================================

void Quest::ShowChoicesToPlayer() {
    if (!nodeData || !nodeData->Current) {
        return;
    }
    const std::vector<std::string> phrases = nodeData->Current->GetPhrases(Strings());
    if (choice1) {
        choice1->SetText(phrases.size() > 0 ? phrases[0] : std::string());
    }
    if (choice2) {
        choice2->SetText(phrases.size() > 1 ? phrases[1] : std::string());
    }
    // An earlier success screen may have hidden it.
    SetActive(secondChoiceButton, true);
    SetMode(Mode::Choice);
    timePassed = 0.0f;
    messagesDelay = kDelayAfterChoice;
    gameSave->Save();
    GameAnalytics::OnShowChoices();
}

void Quest::ChooseFirstOption() {
    ApplyPlayerChoice(0);
}

void Quest::ChooseSecondOption() {
    ApplyPlayerChoice(1);
}

void Quest::ApplyPlayerChoice(std::int32_t index) {
    if (mode == Mode::GameOver) {
        SetMode(Mode::Loading);
        FadeThen(true, [this, index] { FinishGameOverFade(index); });
        return;
    }
    if (!nodeData || !nodeData->Current || !nodeData->Current->IsPlayer) {
        return;
    }
    const Node& node = *nodeData->Current;
    const NodeKind kind = NodeKind::Of(node, Strings());
    const bool print = kind.print;
    const bool keyPoint = kind.keyPoint;
    gameSave->AddChoice(node.ID, index, keyPoint, print);
    nodeData->MessageIndex = index;
    // The answer goes under the newest line, wherever the player had scrolled to.
    if (messagesList) {
        messagesList->JumpToLast();
    }
    if (print && messagesList) {
        messagesList->AddPlayerMessage(nodeData->MessageForChat(), true, true);
    }
    gameSave->WriteLatest();
    NextBlock();
    SetMode(Mode::Messages);
    timePassed = 0.0f;
}

void Quest::FinishGameOverFade(std::int32_t index) {
    if (index == 0) {
        GameApplication::ExitToMainMenu();
        return;
    }
    gameSave->RewindToKeyPoint();
    gameSave->Save();
    GameApplication::ResumeGame();
}

void Quest::ResolveBonusKarmaCheck(const Node& node, const PumpStep& step) {
    if (node.Messages.size() <= step.pick || !node.Messages[step.pick].Next) {
        engine::Log::Error("Quest: the karma check at node " + std::to_string(node.ID) +
                           " has no successor for text " + std::to_string(step.pick + 1));
    }
    MoveToNode(step.targetNode);
}

std::string Quest::EndingsFoundLine(const std::string& chapter) const {
    // Counted over the story line the chapter belongs to; a chapter outside it has no count.
    const bool bonus = GameApplication::WasBonusChapterStarted();
    std::unique_ptr<Endings> endings;
    if (bonus) {
        endings = std::make_unique<BonusPartEndings>();
    } else {
        endings = std::make_unique<MainPartEndings>();
    }
    if (!endings->HasEndingForChapter(chapter)) {
        return {};
    }
    int found = 0;
    for (const Endings::Table* table : {&endings->BadEndings(), &endings->GoodEndings()}) {
        for (const auto& [id, nodes] : *table) {
            found += endings->GetFoundEndingsCountForChapter(GameApplication::GetChapterState(id));
        }
    }
    return ExtensionMethods::FormatPlaceholders(
        Strings().GetById(kEndingsFound),
        {std::to_string(found), std::to_string(endings->GetTotalEndingsCount())});
}

std::string Quest::ResolveKarmaCheck(std::int32_t karma) const {
    return Rules(false).ResolveKarmaCheck(karma);
}

PumpRules Quest::Rules(bool bonusPart) const {
    return {KarmaThreshold, KarmaBonusThreshold, GoodKarmaChapter, BadKarmaChapter, bonusPart};
}

PumpRules Quest::Rules() const {
    return Rules(GameApplication::WasBonusChapterStarted());
}

std::int32_t Quest::Karma() const {
    return gameSave ? gameSave->Karma : 0;
}

void Quest::ProccessEnding(const Node& node, const PumpStep& step) {
    timePassed = 0.0f;
    const std::string target = step.chapter;
    if (step.action == PumpStep::Action::GameEnd) {
        const bool success = step.success;
        const std::string chapter = ActiveChapterId();
        const std::int32_t id = node.ID;
        if (success) {
            GameApplication::SaveGameStatusAsCompleted();
            ShowCompleteGameButton();
        } else {
            ShowRestartGameOptions();
        }
        GameApplication::OnEndingHappened(chapter, id, success);
        const std::vector<std::string> phrases = node.GetPhrases(Strings());
        if (messagesList) {
            messagesList->AddEndingCard(phrases.empty() ? std::string() : phrases.front(),
                                        Strings().GetById(success ? kGoodEnding : kBadEnding),
                                        success, EndingsFoundLine(chapter), true, true);
        }
        gameSave->AddSystemMessage(id);
        gameSave->WriteLatest();
        OnGameEnded.Invoke(chapter, id, success);
        return;
    }
    GameApplication::OnNewChapterStarted(target, gameSave->Karma);
    GameAnalytics::OnQuestChapterStarted(target);
    gameSave->BeginChapter(target);
    gameSave->Save();
    LoadChapter(target);
    if (messagesList) {
        messagesList->AddChapterTitle(target);
    }
    if (switcher) {
        switcher->ClearParticipants();
    }
}

void Quest::ShowCompleteGameButton() {
    if (choice1) {
        choice1->SetText(Strings().GetById(kToMainMenu));
    }
    SetActive(secondChoiceButton, false);
    SetMode(Mode::GameOver);
    GameApplication::SetQuestCompleted();
    gameSave->Save();
}

void Quest::ShowRestartGameOptions() {
    if (choice1) {
        choice1->SetText(Strings().GetById(kFailToMainMenu));
    }
    if (choice2) {
        choice2->SetText(Strings().GetById(kRestartFromKeyPoint));
    }
    SetActive(secondChoiceButton, true);
    SetMode(Mode::GameOver);
}

// =============================================================================================
// Minigame hand-off
// =============================================================================================

void Quest::ShowMinigame() {
    if (mode != Mode::WaitMinigame || !nodeData || !nodeData->Current) {
        return;
    }
    const Node& node = *nodeData->Current;
    SetMode(Mode::Loading);
    const std::string description = nodeData->MessageForChat();
    minigameNodeId = node.ID;
    minigameTag = node.LocalizedTag(Strings());
    minigameAnswer = node.LocalizedExtra(Strings());
    GameAnalytics::OnQuestMinigameStarted(minigameTag, minigameNodeId);
    // The cursor leaves the node at once, past its other phrases too (they are not bubbles);
    // the fade only reports later.
    PumpStep::LeaveMinigame(*nodeData);
    if (nodeData->Current) {
        ReportBlock(nodeData->Current->ID);
    }
    FadeThen(true, [this, description] {
        currentMinigame =
            StartMinigameFor({minigameTag, minigameAnswer, description, minigameNodeId});
        if (currentMinigame) {
            FadeThen(false, [this] { OnMinigameShown(); });
            return;
        }
        // No puzzle to show: the node ends as a skipped one, its answer posted as the reply.
        FadeThen(false, [this] { FinishMinigame(minigameAnswer, minigameNodeId); });
    });
}

Minigame* Quest::StartMinigameFor(const MinigameRequest& request) {
    if (!MinigameRegistry::Names(request.Tag)) {
        engine::Log::Warning("Quest: \"" + request.Tag + "\" names no minigame (node " +
                             std::to_string(request.NodeId) + "); its answer is posted");
        return nullptr;
    }
    // A puzzle the scene does not hold is skipped the same way, without a word.
    Minigame* minigame = minigames->Find(request.Tag);
    if (minigame) {
        minigame->Start(request);
    }
    return minigame;
}

bool Quest::MinigameIsRunning() const {
    return currentMinigame && currentMinigame->IsRunning();
}

bool Quest::MinigameIsComplete() const {
    return currentMinigame && currentMinigame->IsComplete();
}

void Quest::HideMinigame() {
    if (currentMinigame) {
        currentMinigame->Hide();
    }
}

void Quest::ProccessMinigameMessage() {
    if (MinigameIsComplete()) {
        WinMinigame();
    }
    timePassed = 0.0f;
}

void Quest::WinMinigame() {
    SetMode(Mode::Loading);
    if (currentMinigame) {
        minigameAnswer = currentMinigame->WinPhrase();
        minigameNodeId = currentMinigame->NodeID();
    }
    FadeThen(true, [this] {
        FadeThen(false, [this] { FinishMinigame(minigameAnswer, minigameNodeId); });
        HideMinigame();
    });
}

void Quest::OnMinigameShown() {
    SetMode(Mode::Minigame);
}

void Quest::FinishMinigame(const std::string& answer, std::int32_t nodeId) {
    if (messagesList) {
        messagesList->AddPlayerMessage(answer + ".", true, true);
    }
    gameSave->AddMinigame(nodeId);
    gameSave->WriteLatest();
    currentMinigame = nullptr;
    SetMode(Mode::Messages);
}

// =============================================================================================
// Music
// =============================================================================================

MusicType Quest::MusicFromExtra(const std::string& extra) {
    const std::string upper = ExtensionMethods::ToUpperAscii(extra);
    if (upper == "CALM")
        return MusicType::Calm;
    if (upper == "SCARY")
        return MusicType::Scary;
    if (upper == "DYNAMIC")
        return MusicType::Dynamic;
    return MusicType::No;
}

void Quest::ProccessMusicTag(const Node& node) {
    const MusicType type = MusicFromExtra(node.LocalizedExtra(Strings()));
    if (type != gameSave->Music) {
        gameSave->Music = type;
        ApplyMusic(type);
    }
}

void Quest::ApplyMusic(MusicType music) {
    if (!musicMixer) {
        return;
    }
    switch (music) {
        case MusicType::No:
            musicMixer->PlayNoMusic(false);
            break;
        case MusicType::Scary:
            musicMixer->PlayScaryMusic();
            break;
        case MusicType::Dynamic:
            musicMixer->PlayDynamicMusic();
            break;
        case MusicType::Calm:
            if (GameApplication::WasBonusChapterStarted()) {
                musicMixer->PlayCalmBonusMusic();
            } else {
                musicMixer->PlayCalmMusic();
            }
            break;
    }
}

}  // namespace game
