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
#include "quest/QuestTexts.h"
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

using namespace QuestTexts;

namespace {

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

}  // namespace game
