#pragma once

// The controller of the chat scene "Quest". It finds its parts by these paths under its own
// object (the scene builds them):
//   "ButtonsPanel"                                  the two reply buttons
//   "ButtonsPanel/FirstChoiceButton"(+"/Text")      bind to ChooseFirstOption()
//   "ButtonsPanel/SecondChoiceButton"(+"/Text")     bind to ChooseSecondOption()
//   "PrintingPanel"                                 typing indicator
//   "WaitingPanel", "WaitingPanel/Text"             countdown; its skip button -> SkipWaiting()
//   "StartMinigamePanel"(+"/StartButton")            its start button -> ShowMinigame()
//   "TopPanel/StatusOnline", "TopPanel/StatusOffline"
//   "TopPanel/CheatsButton/Karma"                   karma read-out (developer mode)
//   "YesNoDialogueUI"                               a DialogueUI
//   "SavedNotice"                                   optional; shown a moment after the S key
// and, first found among its descendants (inactive ones included): the MessageList, the
// ImageFader (black screen) and the RateMyAppUI; on its own object: MusicMixer and ChatUI.
// Top-bar buttons: settings -> ShowSettings(), achievements -> ShowAchievementWindow(),
// exit -> ExitToMainMenu().

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Settings.h"
#include "cheats/IQuestControls.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/platform/Device.h"
#include "minigames/MinigameRegistry.h"
#include "quest/Mode.h"
#include "quest/PumpStep.h"
#include "save/QuestSave.h"
#include "story/Dialogue.h"
#include "story/NodeTraveller.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class Achievement;
class ChatUI;
class DialogueUI;
class ImageFader;
class JournalCheck;
class LastSeenLabel;
class MessageList;
class MessageUI;
class Minigame;
struct MinigameRequest;
class MusicMixer;
class RateMyAppUI;
class SettingsUI;
class AchievementsUI;

class Quest : public engine::ComponentOf<Quest>, public IQuestControls {
public:
    // --- settings of the scene ------------------------------------------------------------------
    float messagesDelay = 1.5f;
    float FadeScreenTime = 1.0f;
    std::string GoodKarmaChapter = "GoodKarmaChapter";
    std::string BadKarmaChapter = "BadKarmaChapter";
    std::int32_t KarmaThreshold = -10;
    std::int32_t KarmaBonusThreshold = -7;
    // Window templates, copied as the children "SettingsUI" and "AchievementsUI"; optional.
    const engine::GameObject* SettingsUI = nullptr;
    const engine::GameObject* AchievementsUI = nullptr;

    // --- what the scene and the tools may observe -----------------------------------------------
    engine::Event<Mode> OnModeChanged;
    // A chapter script was loaded for play (also each chapter replayed by a resume).
    engine::Event<const std::string&> OnChapterLoaded;
    // A SUCCESS or FAIL ending was reached: chapter id, node ID, success.
    engine::Event<const std::string&, std::int32_t, bool> OnGameEnded;

    Quest() = default;
    // Defaulted where the owned chapter, cursor and save types are complete.
    Quest(const Quest& other);
    ~Quest() override;

    // --- message pump ---------------------------------------------------------------------------
    void LoadGame();
    void LoadChapter(const std::string& name);
    void SetMode(Mode newMode);
    void ProccessNode();
    void ProccessMessages();
    void NextBlock();
    // The typing delay after a character bubble of this text.
    float EvaluateMessageDelay(const std::string& message) const;
    float GetMessageDelay() const { return messagesDelay; }
    void MoveToNode(std::int32_t id) override;
    void MoveToNextMessage() override;
    void ExitToMainMenu();
    void ShowSettings();
    void ApplySettings(const Settings& newSettings) override;
    void ShowAchievementWindow();
    void ShowAchievementWidget(Achievement& achievement);
    void FadeInFromBlack();
    // A short "saved" notice under the top bar (the S key).
    void ShowSavedNotice();

    // --- waits ----------------------------------------------------------------------------------
    static std::int32_t GetWaitAfter(const Node& node, const StringsProject& strings);
    std::int32_t GetWaitAfter(const Node& node) const;
    void ProccessWaitMessage(const Node& node);
    void SkipWaiting();
    void ApplyPassedTimeFromTimer();
    // At the scene's start: a wait resumed from a save counts the time since the game was left.
    void ApplyTimeAway();
    void ResetWaitTimer() { timePassed.value = 0.0f; }
    // The countdown label for `remaining` whole seconds: "MM:SS", minutes may grow past 99.
    static std::string FormatCountdown(std::int32_t remaining);

    // --- choices, karma, endings ----------------------------------------------------------------
    void ShowChoicesToPlayer();
    void ChooseFirstOption();
    void ChooseSecondOption();
    void ApplyPlayerChoice(std::int32_t index);
    void ProccessEnding(const Node& node, const PumpStep& step);
    void ShowCompleteGameButton();
    void ShowRestartGameOptions();
    // The chapter an ending karma check leads to.
    std::string ResolveKarmaCheck(std::int32_t karma) const;
    // The settings above and the part in play, as the pump's step reads them.
    PumpRules Rules(bool bonusPart) const;
    // "Endings found: N of M" for the story line of `chapter`; empty outside the catalogue.
    std::string EndingsFoundLine(const std::string& chapter) const;

    // --- minigames ------------------------------------------------------------------------------
    void ShowMinigame();
    void ProccessMinigameMessage();
    void WinMinigame();

    // --- music ----------------------------------------------------------------------------------
    void ProccessMusicTag(const Node& node);
    void ApplyMusic(MusicType music);
    static MusicType MusicFromExtra(const std::string& extra);

    // --- resume ---------------------------------------------------------------------------------
    engine::Coroutine DelayedScrollToLast();
    engine::Coroutine ShowSavedNoticeFor(float seconds);
    static void MarkChapterStart(History& history, const std::string& chapter);
    // After the active chapter's script changed (a resume, a live reload): drops the journal's
    // records that the loaded script no longer holds, going on from the last one that does.
    // The file as it was is kept beside the new one and the player is told where. True when
    // anything was dropped.
    bool DropRecordsThatNoLongerHold();

    // --- state, read by the scene, tests and tools ----------------------------------------------
    Mode GetMode() const { return mode.value; }
    float GetTimePassed() const { return timePassed.value; }
    QuestSave* GetGameSave() const override { return gameSave.value.get(); }
    NodeTraveller* GetNodeData() const override { return nodeData.value.get(); }
    const game::Dialogue* GetDialogue() const override { return Dialogue.value.get(); }
    const Settings& GetSettings() const { return settings.value; }
    MessageList* GetMessagesList() const { return messagesList.value; }

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    // The step at which the next bubble is due or the countdown shows its next second.
    double SecondsUntilDue() const override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void FindReferences();
    // Shows the oldest notice for the player in the message window; true when one was shown.
    bool ShowNextNotice();
    bool AnyWindowShown() const;
    // 1 and 2 pick the replies, Space or Enter starts a puzzle; true when a key pressed one.
    bool PressButtonForKey();
    // The typing indicator names the speaker of the next bubble.
    void ShowWhoIsTyping();
    // The top bar lists who has spoken in the chapter so far (a resumed one too).
    void ShowParticipantsOfActiveChapter();
    // A system line saying someone left the chat takes them off the top bar's list.
    void ShowWhoLeft(const std::string& systemLine);
    const StringsProject& Strings() const;
    std::string ActiveChapterId() const;
    void ReportBlock(std::int32_t nodeId);
    void StartNewGame();
    void ResumeGame();
    // The phases of a resume: the history of the finished chapters, then the record in play.
    void ResumeFinishedChapters(History& history);
    void ResumeActiveRecord(const MessageState& record, History& history);
    void ResumeBubbles(const MessageState& record, const Node* node);
    void ResumeWait(const MessageState& record, const Node* node);
    bool ActiveChapterExists() const;
    // Cuts the active chapter's journal where it stops matching the content and goes on from the
    // last record that still holds (logged), first keeping the file as it was (`kept`); true
    // when anything changed.
    bool RepairActiveChapter(const JournalCheck& rules, std::filesystem::path* kept);
    void ResolveBonusKarmaCheck(const Node& node, const PumpStep& step);
    PumpRules Rules() const;
    std::int32_t Karma() const;
    void FinishGameOverFade(std::int32_t index);
    // Fades to black (or back) and then runs `then`; at once when there is nothing to fade.
    void FadeThen(bool toBlack, std::function<void()> then);

    // The minigame hand-off. A tag whose puzzle is not built yet (or names none) is finished
    // at once as a skipped run, its answer posted.
    Minigame* StartMinigameFor(const MinigameRequest& request);
    bool MinigameIsRunning() const;
    bool MinigameIsComplete() const;
    void OnMinigameShown();
    void FinishMinigame(const std::string& answer, std::int32_t nodeId);
    void HideMinigame();

    static engine::Text* FindText(engine::GameObject* root, const char* path);
    static void SetActive(engine::GameObject* object, bool active);

    // --- scene references ---
    engine::InstanceOnly<engine::GameObject*> buttonsPanel{nullptr};
    engine::InstanceOnly<engine::GameObject*> firstChoiceButton{nullptr};
    engine::InstanceOnly<engine::GameObject*> secondChoiceButton{nullptr};
    engine::InstanceOnly<engine::GameObject*> startMinigameButton{nullptr};
    engine::InstanceOnly<engine::GameObject*> savedNotice{nullptr};
    engine::InstanceOnly<engine::CoroutineHandle> savedNoticeRun;
    engine::InstanceOnly<engine::Text*> choice1{nullptr};
    engine::InstanceOnly<engine::Text*> choice2{nullptr};
    engine::InstanceOnly<engine::GameObject*> printingStatusPanel{nullptr};
    engine::InstanceOnly<engine::GameObject*> waitingPanel{nullptr};
    engine::InstanceOnly<engine::Text*> waitingText{nullptr};
    engine::InstanceOnly<engine::GameObject*> waitingMinigamePanel{nullptr};
    engine::InstanceOnly<engine::GameObject*> onlineStatus{nullptr};
    engine::InstanceOnly<engine::GameObject*> offlineStatus{nullptr};
    engine::InstanceOnly<LastSeenLabel*> offlineLabel{nullptr};
    engine::InstanceOnly<DialogueUI*> yesNoDialogue{nullptr};
    engine::InstanceOnly<engine::Text*> karmaLabel{nullptr};
    engine::InstanceOnly<MessageList*> messagesList{nullptr};
    engine::InstanceOnly<ImageFader*> blackScreen{nullptr};
    engine::InstanceOnly<RateMyAppUI*> rma{nullptr};
    engine::InstanceOnly<MusicMixer*> musicMixer{nullptr};
    engine::InstanceOnly<ChatUI*> switcher{nullptr};
    engine::InstanceOnly<game::SettingsUI*> settingsWindow{nullptr};
    engine::InstanceOnly<game::AchievementsUI*> achievementsWindow{nullptr};

    // --- run-time state ---
    // Scripts of finished chapters stay loaded while the chat's history points into them.
    engine::InstanceOnly<std::vector<std::unique_ptr<game::Dialogue>>> playedDialogues;
    engine::InstanceOnly<std::unique_ptr<game::Dialogue>> Dialogue;
    engine::InstanceOnly<std::unique_ptr<NodeTraveller>> nodeData;
    // The bubble to come when the typing bar last named its speaker.
    struct TypingFor {
        const NodeTraveller* cursor = nullptr;
        const Node* node = nullptr;
        std::int32_t message = -1;
        bool operator==(const TypingFor&) const = default;
    };
    engine::InstanceOnly<std::optional<TypingFor>> typingShownFor;
    engine::InstanceOnly<float> timePassed{0.0f};
    engine::InstanceOnly<Mode> mode{Mode::Messages};
    engine::InstanceOnly<Settings> settings;
    engine::InstanceOnly<std::unique_ptr<QuestSave>> gameSave;
    engine::InstanceOnly<Minigame*> currentMinigame{nullptr};
    engine::InstanceOnly<MinigameRegistry> minigames;
    // The minigame node being handed off: its ID, tag and answer, kept past NextBlock.
    engine::InstanceOnly<std::int32_t> minigameNodeId{0};
    engine::InstanceOnly<std::string> minigameTag;
    engine::InstanceOnly<std::string> minigameAnswer;

    engine::InstanceOnly<engine::Subscription> fadeInSubscription;
    engine::InstanceOnly<engine::Subscription> fadeOutSubscription;
    engine::InstanceOnly<engine::Subscription> achievementSubscription;
};

}  // namespace game
