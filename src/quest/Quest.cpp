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
#include "story/ChapterFiles.h"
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
        // Bytes of the form 10xxxxxx continue a character already counted. A lead byte of 0xF0 or
        // more starts a four-byte character, so a two-byte letter adds 1 and a four-byte emoji
        // adds 2.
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
    if (gameSave.value && gameSave.value->ActiveChapter && gameSave.value->ActiveChapter->VideId) {
        return *gameSave.value->ActiveChapter->VideId;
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
    buttonsPanel.value = root->Find("ButtonsPanel");
    firstChoiceButton.value = root->Find("ButtonsPanel/FirstChoiceButton");
    secondChoiceButton.value = root->Find("ButtonsPanel/SecondChoiceButton");
    startMinigameButton.value = root->Find("StartMinigamePanel/StartButton");
    savedNotice.value = root->Find("SavedNotice");
    choice1.value = FindText(root, "ButtonsPanel/FirstChoiceButton/Text");
    choice2.value = FindText(root, "ButtonsPanel/SecondChoiceButton/Text");
    printingStatusPanel.value = root->Find("PrintingPanel");
    waitingPanel.value = root->Find("WaitingPanel");
    waitingText.value = FindText(root, "WaitingPanel/Text");
    waitingMinigamePanel.value = root->Find("StartMinigamePanel");
    onlineStatus.value = root->Find("TopPanel/StatusOnline");
    offlineStatus.value = root->Find("TopPanel/StatusOffline");
    if (engine::GameObject* label = root->Find("TopPanel/StatusOffline/Label")) {
        offlineLabel.value = label->GetComponent<LastSeenLabel>();
    }
    if (engine::GameObject* window = root->Find("YesNoDialogueUI")) {
        yesNoDialogue.value = window->GetComponent<DialogueUI>();
    }
    karmaLabel.value = FindText(root, "TopPanel/CheatsButton/Karma");
    messagesList.value = root->GetComponentInChildren<MessageList>(true);
    blackScreen.value = root->GetComponentInChildren<ImageFader>(true);
    rma.value = root->GetComponentInChildren<RateMyAppUI>(true);
    minigames.value.FindIn(*root);
}

void Quest::Awake() {
    FindReferences();
    if (SettingsUI) {
        engine::GameObject* window = engine::Instantiate(SettingsUI, gameObject());
        window->name = "SettingsUI";
        settingsWindow.value = window->GetComponent<game::SettingsUI>();
        if (settingsWindow.value) {
            // The chat takes the new message speed while the player moves the slider.
            Subscribe(settingsWindow.value->OnSettingsApplied,
                      [this](const Settings& applied) { ApplySettings(applied); });
        }
    }
    if (AchievementsUI) {
        engine::GameObject* window = engine::Instantiate(AchievementsUI, gameObject());
        window->name = "AchievementsUI";
        achievementsWindow.value = window->GetComponent<game::AchievementsUI>();
    }
    settings.value.SetToDefault();
    settings.value.Load();
    musicMixer.value = GetComponent<MusicMixer>();
    if (musicMixer.value) {
        musicMixer.value->PlayNoMusic(true);
    }
    switcher.value = GetComponent<ChatUI>();
}

void Quest::Start() {
    gameSave.value = GameApplication::CreateNewGameSave();
    if (auto* own = GetComponent<engine::RectTransform>()) {
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(own);
    }
    if (messagesList.value) {
        if (auto* chat = messagesList.value->GetComponent<engine::RectTransform>()) {
            engine::LayoutRebuilder::ForceRebuildLayoutImmediate(chat);
        }
    }
    try {
        LoadGame();
    } catch (const ContentError& error) {
        // The chapter cannot be played: the error screen says why.
        nodeData.value = nullptr;
        GameApplication::ReportContentError(error.what());
    }
    ApplyTimeAway();
    ShowParticipantsOfActiveChapter();
    ShowWhoIsTyping();
    FadeInFromBlack();
    ApplyPassedTimeFromTimer();
    if (switcher.value) {
        switcher.value->SetupUI(GameApplication::WasBonusChapterStarted());
    }
    if (AchievementsSystem* achievements = GameApplication::GetAchievements()) {
        achievementSubscription.value = achievements->OnCompleted.Subscribe(
            [this](Achievement& achievement) { ShowAchievementWidget(achievement); });
    }
}

void Quest::OnDestroy() {
    achievementSubscription.value.Reset();
    fadeInSubscription.value.Reset();
    fadeOutSubscription.value.Reset();
}

void Quest::LoadGame() {
    SetMode(Mode::Messages);
    if (gameSave.value->Load() && gameSave.value->ActiveChapter &&
        gameSave.value->ActiveChapter->VideId) {
        if (ActiveChapterExists()) {
            ResumeGame();
            return;
        }
        // The content changed or the file was edited: every start would fail the same way.
        // The save is kept as a damaged copy and the story line starts afresh.
        const std::filesystem::path kept =
            engine::Files::MoveAside(gameSave.value->GetPathToGameSaveFile());
        engine::Log::Error("The save names chapter \"" + *gameSave.value->ActiveChapter->VideId +
                           "\", which the game does not have; the save is kept as " +
                           (kept.empty() ? std::string("<not moved>") : kept.string()) +
                           " and the story line starts afresh");
        PlayerNotices::Post("missing chapter " + gameSave.value->GetPathToGameSaveFile().string(),
                            {kCannotLoadCaption, kMissingChapterText, kept.string()});
    }
    StartNewGame();
}

bool Quest::ActiveChapterExists() const {
    const std::string& id = *gameSave.value->ActiveChapter->VideId;
    return game::Dialogue::IsValidChapterId(id) &&
           engine::Files::IsFile(engine::Files::AssetPath(ChapterFiles::FileName(id)));
}

void Quest::StartNewGame() {
    const bool bonus = GameApplication::WasBonusChapterStarted();
    gameSave.value->ResetProgress();
    std::string chapter = bonus ? "DLC_01" : "Chapter1";
    std::int32_t karma = 0;
    if (GameApplication::ChapterToStartFrom) {
        chapter = GameApplication::ChapterToStartFrom->VideID;
        karma = GameApplication::ChapterToStartFrom->Karma;
        GameApplication::ChapterToStartFrom.reset();
    }
    gameSave.value->BeginChapter(chapter);
    gameSave.value->Karma = karma;
    gameSave.value->Save();
    LoadChapter(chapter);
    if (messagesList.value) {
        messagesList.value->AddChapterTitle(chapter);
    }
    GameApplication::OnNewChapterStarted(chapter, karma);
    GameAnalytics::OnQuestChapterStarted(chapter);
}

void Quest::LoadChapter(const std::string& name) {
    // History bubbles still to be shown point into earlier scripts: keep them loaded.
    if (Dialogue.value) {
        playedDialogues.value.push_back(std::move(Dialogue.value));
    }
    nodeData.value = nullptr;
    Dialogue.value = Dialogue::Load(name);
    nodeData.value = std::make_unique<NodeTraveller>(*Dialogue.value, Strings());
    OnChapterLoaded.Invoke(name);
}

// =============================================================================================
// Modes and panels
// =============================================================================================

void Quest::SetMode(Mode newMode) {
    // The rating is asked for when a wait is over, never over a running countdown.
    const bool waitEnded = mode.value == Mode::Waiting && newMode == Mode::Messages;
    mode.value = newMode;
    const bool buttons = mode.value == Mode::Choice || mode.value == Mode::GameOver;
    SetActive(buttonsPanel.value, buttons);
    SetActive(printingStatusPanel.value, mode.value == Mode::Messages);
    SetActive(waitingPanel.value, mode.value == Mode::Waiting);
    SetActive(waitingMinigamePanel.value, mode.value == Mode::WaitMinigame);
    if (blackScreen.value) {
        SetActive(blackScreen.value->gameObject(), mode.value == Mode::Loading);
    }
    if (mode.value != Mode::Loading) {
        const bool offline = mode.value == Mode::Waiting || mode.value == Mode::GameOver;
        SetActive(onlineStatus.value, !offline);
        SetActive(offlineStatus.value, offline);
    }
    OnModeChanged.Invoke(mode.value);
    if (waitEnded && rma.value) {
        rma.value->Show(ActiveChapterId());
    }
}

bool Quest::ShowNextNotice() {
    if (!yesNoDialogue.value) {
        return false;
    }
    const std::optional<PlayerNotices::Notice> notice = PlayerNotices::Take();
    if (!notice) {
        return false;
    }
    yesNoDialogue.value->ShowMessage(Strings().GetById(notice->Text) + "\n" + notice->Detail,
                                     Strings().GetById(notice->Caption),
                                     [](DialogueUI::DialogueResult) {});
    return true;
}

bool Quest::AnyWindowShown() const {
    return (yesNoDialogue.value && yesNoDialogue.value->IsShown.value) ||
           (rma.value && rma.value->IsShown.value) ||
           (settingsWindow.value && settingsWindow.value->IsShown.value) ||
           (achievementsWindow.value && achievementsWindow.value->IsShown.value);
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
    if (mode.value == Mode::WaitMinigame && (engine::Input::GetKeyUp(engine::Key::Space) ||
                                             engine::Input::GetKeyUp(engine::Key::Return))) {
        return press(startMinigameButton.value);
    }
    if (mode.value == Mode::Choice || mode.value == Mode::GameOver) {
        if (engine::Input::GetKeyUp(engine::Key::Num1))
            return press(firstChoiceButton.value);
        if (engine::Input::GetKeyUp(engine::Key::Num2))
            return press(secondChoiceButton.value);
    }
    return false;
}

void Quest::FixedUpdate() {
    // Before the early returns: the developer panel changes karma while it is open.
    if (karmaLabel.value && gameSave.value && Cheats::IsEnabled()) {
        const std::string karma = std::to_string(gameSave.value->Karma);
        if (karmaLabel.value->GetText() != karma)
            karmaLabel.value->SetText(karma);
    }
    if (!AnyWindowShown() && PressButtonForKey()) {
        return;
    }
    if (AnyWindowShown() || mode.value == Mode::Loading || mode.value == Mode::WaitMinigame) {
        return;
    }
    if (ShowNextNotice()) {
        return;
    }
    const bool cheats = Cheats::IsEnabled();
    if (cheats && engine::Input::GetKeyUp(engine::Key::Space)) {
        timePassed.value += messagesDelay;
    }
    if (engine::Input::GetKeyUp(engine::Key::Escape)) {
        ExitToMainMenu();
        return;
    }
    if (engine::Input::GetKeyUp(engine::Key::S)) {
        if (gameSave.value && gameSave.value->Save()) {
            ShowSavedNotice();
        }
        return;
    }
    if (mode.value == Mode::Choice) {
        return;
    }
    // The step's own length: the frame's unscaled time would count once per catch-up step.
    timePassed.value += engine::Time::fixedDeltaTime();
    try {
        ProccessNode();
    } catch (const ContentError& error) {
        nodeData.value = nullptr;
        GameApplication::ReportContentError(error.what());
    }
    ShowWhoIsTyping();
}

void Quest::ShowWhoIsTyping() {
    if (!switcher.value || !messagesList.value || mode.value != Mode::Messages) {
        return;
    }
    // Called every step, worked out only when the bubble to come has changed.
    const TypingFor now{nodeData.value.get(), nodeData.value ? nodeData.value->Current : nullptr,
                        nodeData.value ? nodeData.value->MessageIndex : -1};
    if (typingShownFor.value && *typingShownFor.value == now) {
        return;
    }
    typingShownFor.value = now;
    // The one typing is the speaker of the bubble to come; a system line has nobody.
    const MessageUI* sample = nullptr;
    if (nodeData.value && nodeData.value->Current) {
        const PumpStep step = PumpStep::At(*nodeData.value, Karma(), Rules(), Strings());
        if (step.action == PumpStep::Action::Bubble) {
            sample = messagesList.value->GetMessageSampleBy(step.speaker);
        }
    }
    switcher.value->ShowTyping(sample);
}

void Quest::ShowParticipantsOfActiveChapter() {
    if (!switcher.value || !messagesList.value || !gameSave.value ||
        !gameSave.value->ActiveChapter) {
        return;
    }
    switcher.value->ClearParticipants();
    auto add = [this](const MessageState& record) {
        if (record.Type == MessageType::Npc) {
            switcher.value->AddParticipant(messagesList.value->GetMessageSampleBy(record.NPC));
        } else if (record.Type == MessageType::System && Dialogue.value) {
            if (const Node* node = Dialogue.value->GetNodeById(record.ID)) {
                for (const std::string& line : node->GetPhrases(Strings())) ShowWhoLeft(line);
            }
        }
    };
    for (const MessageState& record : gameSave.value->ActiveChapter->Messages) {
        add(record);
    }
    if (gameSave.value->ActiveRecord) {
        add(*gameSave.value->ActiveRecord);
    }
}

void Quest::ShowWhoLeft(const std::string& systemLine) {
    if (!switcher.value || !messagesList.value)
        return;
    if (const std::optional<NpcType> left = WhoLeftTheChat(systemLine, Strings()))
        switcher.value->RemoveParticipant(messagesList.value->GetMessageSampleBy(*left));
}

double Quest::SecondsUntilDue() const {
    if (AnyWindowShown() || mode.value == Mode::Choice || mode.value == Mode::GameOver ||
        !nodeData.value || !nodeData.value->Current) {
        return engine::kNeverDue;  // the player's move, or nothing left to tell
    }
    // Steps until timePassed reaches `target`, added up in floats as FixedUpdate adds them.
    auto stepsUntil = [this](float target) {
        float passed = timePassed.value;
        int steps = 0;
        while (passed < target && steps < 100000) {
            passed += engine::Time::fixedDeltaTime();
            ++steps;
        }
        return std::max(steps, 1);
    };
    const PumpStep::Action action =
        PumpStep::At(*nodeData.value, Karma(), Rules(), Strings()).action;
    if (mode.value == Mode::Waiting && action == PumpStep::Action::Wait) {
        return engine::Time::UnscaledSecondsUntilFixedStep(
            stepsUntil(std::floor(timePassed.value) + 1.0f));
    }
    const bool delayed = action == PumpStep::Action::Bubble ||
                         action == PumpStep::Action::SystemLine ||
                         action == PumpStep::Action::Minigame;
    if (mode.value == Mode::Messages && delayed &&
        !(currentMinigame.value && MinigameIsRunning())) {
        return engine::Time::UnscaledSecondsUntilFixedStep(stepsUntil(messagesDelay));
    }
    return 0.0;
}

void Quest::ProccessNode() {
    while (true) {
        if (!nodeData.value || !nodeData.value->Current) {
            return;
        }
        if (mode.value == Mode::Loading || mode.value == Mode::GameOver ||
            mode.value == Mode::WaitMinigame) {
            return;
        }
        if (currentMinigame.value && MinigameIsRunning()) {
            ProccessMinigameMessage();
            return;
        }
        const Node& node = *nodeData.value->Current;
        const PumpStep step = PumpStep::At(*nodeData.value, Karma(), Rules(), Strings());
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
        if (mode.value != Mode::Messages) {
            SetMode(Mode::Messages);
        }
        if (timePassed.value < messagesDelay) {
            return;
        }
        timePassed.value -= messagesDelay;
        ProccessMessages();
    }
}

void Quest::ProccessMessages() {
    if (!nodeData.value || !nodeData.value->Current) {
        return;
    }
    const Node& node = *nodeData.value->Current;
    const std::string text = nodeData.value->MessageForChat();
    const PumpStep step = PumpStep::At(*nodeData.value, Karma(), Rules(), Strings());
    if (step.action == PumpStep::Action::Minigame) {
        SetMode(Mode::WaitMinigame);
        return;
    }
    if (step.action == PumpStep::Action::SystemLine) {
        if (messagesList.value) {
            messagesList.value->AddSystemMessage(text, true, true);
        }
        ShowWhoLeft(text);
        gameSave.value->AddSystemMessage(node.ID);
    } else {
        if (step.music) {
            ProccessMusicTag(node);
        }
        const NpcType speaker = step.speaker;
        if (messagesList.value) {
            messagesList.value->AddNpcMessage(text, speaker, true, true);
            if (switcher.value) {
                switcher.value->AddParticipant(messagesList.value->GetMessageSampleBy(speaker));
            }
        }
        gameSave.value->AddNpcMessage(node.ID, speaker);
        // Karma is added once the bubble's own record is open: added before it, a KARMA line
        // that opens a chapter (no open record yet) would be lost. Closed records carry the
        // same totals either way.
        if (step.karma && gameSave.value->ActiveRecord) {
            gameSave.value->DecreaseKarma(*step.karma);
        } else if (step.badKarma) {
            engine::Log::Warning("Quest: node " + std::to_string(node.ID) +
                                 " has a KARMA extra that is not a whole number: \"" +
                                 node.LocalizedExtra(Strings()) + "\"");
        }
        messagesDelay = EvaluateMessageDelay(text);
    }
    // The journal is written as each bubble lands: a killed process loses at most this one.
    gameSave.value->WriteLatest();
    NextBlock();
}

void Quest::NextBlock() {
    if (!nodeData.value) {
        return;
    }
    nodeData.value->Next();
    if (nodeData.value->Current) {
        ReportBlock(nodeData.value->Current->ID);
    }
}

float Quest::EvaluateMessageDelay(const std::string& message) const {
    const float length = static_cast<float>(Utf16Length(message));
    const float base = std::clamp(length / 20.0f, 1.5f, 7.0f);
    const float speed = settings.value.MessagesSpeed;
    if (!(speed > 0.0f)) {
        return 7.0f;  // no speed, or a broken one: the slowest delay
    }
    return std::clamp(base / speed, 0.3f, 7.0f);
}

void Quest::MoveToNode(std::int32_t id) {
    if (nodeData.value) {
        nodeData.value->SetNode(id);
        SetMode(Mode::Messages);
    }
}

void Quest::MoveToNextMessage() {
    if (nodeData.value) {
        timePassed.value = 0.0f;
        NextBlock();
    }
}

}  // namespace game
