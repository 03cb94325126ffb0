#include "PlaySession.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "app/GameApplication.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "quest/ChatRow.h"
#include "quest/ChatTranscript.h"
#include "quest/MessageList.h"
#include "quest/MessageUI.h"
#include "quest/Quest.h"
#include "save/BaseSave.h"
#include "save/QuestSave.h"
#include "scenes/QuestScene.h"
#include "scenes/Scenes.h"
#include "story/Node.h"
#include "story/NodeTraveller.h"
#include "story/StringsProject.h"
#include "ui/DialogueAnimator.h"
#include "ui/DialogueUI.h"
#include "ui/RateMyAppUI.h"

namespace tools {

namespace {

constexpr const char* QUEST = "Canvas/Quest";

game::SolveMode SolveModeOf(PlayOptions::Minigames minigames) {
    switch (minigames) {
        case PlayOptions::Minigames::Skip:
            return game::SolveMode::Skip;
        case PlayOptions::Minigames::WrongFirst:
            return game::SolveMode::WrongFirst;
        case PlayOptions::Minigames::Keys:
            return game::SolveMode::Keys;
        case PlayOptions::Minigames::Solve:
            break;
    }
    return game::SolveMode::Solve;
}

// A window has finished opening (or has no animation).
bool Settled(engine::Component* window) {
    auto* animator = window->GetComponent<game::DialogueAnimator>();
    return !animator || !animator->IsAnimating.value;
}

}  // namespace

PlaySession::PlaySession(const PlayOptions& options, std::ostream& out)
    : options_(options), out_(out), puzzle_(player_, SolveModeOf(options.minigames)) {
    NewPuzzleRun();
}

void PlaySession::NewPuzzleRun() {
    puzzle_.Restart();
    puzzle_.onWrong = [this] { Print("[minigame " + minigameTag_ + " wrong]"); };
}

// =============================================================================================
// The transcript
// =============================================================================================

void PlaySession::Print(const std::string& line) {
    if (options_.timestamps) {
        char stamp[32];
        const double now =
            engine::Time::inFixedStep() ? engine::Time::fixedTime() : engine::Time::time();
        std::snprintf(stamp, sizeof stamp, "[%.2f] ", now - startTime_);
        out_ << stamp;
    }
    out_ << line << '\n';
}

void PlaySession::FlushMarkers() {
    for (const std::string& marker : markers_) {
        Print(marker);
    }
    markers_.clear();
}

std::string PlaySession::LineOf(const game::ChatRow& row) const {
    return game::ChatTranscript::Line(row, options_.names
                                               ? game::ChatTranscript::Speaker::DisplayName
                                               : game::ChatTranscript::Speaker::Type);
}

void PlaySession::PrintResumedHistory() {
    game::MessageList* list = Quest() ? Quest()->GetMessagesList() : nullptr;
    Print("[resumed]");
    if (!list) {
        return;
    }
    // The chat loads history in batches as the player scrolls back; the tool shows it all.
    while (!list->history.value.IsEmpty()) {
        list->LoadMessagesFromHistory(list->messagesCountForHistroyRetrieve);
    }
    for (const game::ChatRow& row : list->Rows()) {
        if (game::ChatTranscript::IsStoryLine(row))
            Print(LineOf(row));
    }
}

bool PlaySession::Stop(const std::string& why) {
    FlushMarkers();
    Print("[stopped: " + why + "]");
    return false;
}

bool PlaySession::Fail(const std::string& message) {
    std::cerr << "play: " << message << '\n';
    failed_ = true;
    return false;
}

// =============================================================================================
// Following the scene
// =============================================================================================

bool PlaySession::Attach() {
    if (Quest()) {
        return true;
    }
    engine::GameObject* object = engine::GameObject::FindInScene(QUEST);
    game::Quest* quest = object ? object->GetComponent<game::Quest>() : nullptr;
    if (!quest) {
        return false;
    }
    quest_ = quest;
    questHandle_ = object->Handle();
    dialogue_ = object->GetComponentInChildren<game::DialogueUI>(true);
    rate_ = object->GetComponentInChildren<game::RateMyAppUI>(true);
    solvers_.FindIn(*object);
    HoldBubbles(*object);
    HoldQuest(*quest);
    // The scene starts in the next frame: a resumed game rebuilds its chat there.
    resuming_ = expectResume_;
    startTime_ = engine::Time::time();
    player_.Frames(1);
    if (resuming_) {
        PrintResumedHistory();
        Print("[live]");
        resuming_ = false;
    }
    FlushMarkers();
    return true;
}

void PlaySession::HoldBubbles(engine::GameObject& quest) {
    game::MessageList* list = quest.GetComponentInChildren<game::MessageList>(true);
    if (!list)
        return;
    Hold(list->OnBubbleAdded,
         [this](const game::ChatRow& row, game::MessageList::Placement placement) {
             if (resuming_ || placement != game::MessageList::Placement::Bottom) {
                 return;  // the rebuilt history is printed as a whole
             }
             FlushMarkers();
             if (!minigameTag_.empty()) {
                 // The posted answer closes the hand-off.
                 Print("[minigame " + minigameTag_ +
                       (puzzleShown_ && !puzzle_.skipped ? " won]" : " skipped]"));
                 minigameTag_.clear();
             }
             Print(LineOf(row));
             ++liveBubbles_;
         });
}

void PlaySession::HoldQuest(game::Quest& quest) {
    Hold(quest.OnChapterLoaded, [this](const std::string& chapter) {
        if (!resuming_) {
            Marker("[chapter " + chapter + "]");
        }
    });
    Hold(quest.OnModeChanged, [this](game::Mode mode) {
        if (mode != game::Mode::Waiting) {
            // A resumed wait comes back after the fade in (Loading): it is the same wait.
            if (mode != game::Mode::Loading)
                waitPrinted_ = nullptr;
            return;
        }
        game::Quest* q = Quest();
        if (!q || !q->GetNodeData() || !q->GetNodeData()->Current ||
            q->GetNodeData()->Current == waitPrinted_) {
            return;
        }
        const game::Node& node = *q->GetNodeData()->Current;
        waitPrinted_ = &node;
        Marker("[wait " + std::to_string(q->GetWaitAfter(node)) + " s]");
        // A resumed run prints "[resumed]" and the history before what happens next.
        if (!resuming_)
            FlushMarkers();
    });
    Hold(quest.OnGameEnded, [this](const std::string&, std::int32_t node, bool success) {
        // Printed after the ending's line, which comes in the same step.
        Marker(std::string("[ending ") + (success ? "SUCCESS" : "FAIL") + " " +
               std::to_string(node) + "]");
        finished_ = true;
    });
}

// =============================================================================================
// The player's decisions
// =============================================================================================

bool PlaySession::Step() {
    engine::Runtime& runtime = engine::Runtime::Instance();
    if (engine::SceneManager::ActiveSceneName() == game::GameApplication::ERROR_SCENE) {
        return Fail(game::GameApplication::LastContentError);
    }
    if (runtime.QuitRequested() ||
        engine::SceneManager::ActiveSceneName() == game::GameApplication::MAIN_MENU_SCENE) {
        return Stop("left the chat");  // the game quit, or the player left for the menu
    }
    if (!Attach()) {
        if (engine::Time::time() > 5.0) {
            return Fail("the chat scene did not open");
        }
        player_.Frames(1);
        return true;
    }
    game::Quest* quest = Quest();
    if (!quest) {
        // The scene is being replaced (an error screen, or the menu at the end of this frame).
        player_.Frames(1);
        return true;
    }
    FlushMarkers();
    if (finished_) {
        return false;
    }
    if (engine::Time::time() - startTime_ >= options_.maxSeconds) {
        return Stop("time limit");
    }

    if (const std::optional<bool> goOn = AnswerWindows())
        return *goOn;
    return Act(*quest);
}

std::optional<bool> PlaySession::AnswerWindows() {
    engine::Runtime& runtime = engine::Runtime::Instance();
    // Windows first: they hold the story until answered.
    if (const std::optional<bool> goOn = AnswerRate())
        return goOn;
    if (const std::optional<bool> goOn = AnswerDialogue())
        return goOn;
    rateAnswered_ = false;
    if (windowWasOpen_) {
        // A window's answer takes effect in the pump's next step: let it run before acting.
        windowWasOpen_ = false;
        player_.Frames(1);
        return !runtime.QuitRequested();
    }
    if (confirmingExit_) {
        // The exit was confirmed; the game leaves at the end of this frame.
        player_.Frames(1);
        if (runtime.QuitRequested() || !Quest())
            return Stop("left the chat");
        return true;
    }
    return std::nullopt;
}

std::optional<bool> PlaySession::AnswerRate() {
    if (!rate_ || !rate_->IsShown.value)
        return std::nullopt;
    windowWasOpen_ = true;
    if (Settled(rate_) && !rateAnswered_) {
        Print("[rate]");
        rateAnswered_ = true;  // answered; it closes by itself
        if (!Click(std::string(QUEST) + "/RateMyAppUI/Window/Buttons/Later"))
            return false;
    }
    player_.Frames(1);
    return true;
}

std::optional<bool> PlaySession::AnswerDialogue() {
    if (!dialogue_ || !dialogue_->IsShown.value)
        return std::nullopt;
    const std::string window = std::string(QUEST) + "/YesNoDialogueUI/Window";
    windowWasOpen_ = true;
    if (Settled(dialogue_) && (confirmingExit_ || confirmingSkip_)) {
        confirmingSkip_ = false;
        if (!Click(window + "/Buttons/Confirm"))
            return false;
    } else if (Settled(dialogue_)) {
        // A notice for the player (progress not saved...): read and closed, and printed as the
        // player saw it, so that a script sees what a player is told.
        const std::string close = window + "/Buttons/Close";
        const engine::GameObject* button = player_.Find(close);
        if (button && button->activeInHierarchy()) {
            std::string text = player_.TextOf(window + "/Message");
            std::replace(text.begin(), text.end(), '\n', ' ');
            FlushMarkers();
            Print("[notice] " + player_.TextOf(window + "/Header") + ": " + text);
            if (!Click(close))
                return false;
        }
    }
    player_.Frames(1);
    return true;
}

bool PlaySession::Act(game::Quest& quest) {
    const game::Mode mode = quest.GetMode();
    if (mode == game::Mode::GameOver) {
        return false;  // the end screen, whether or not it was just reached
    }
    if (mode == game::Mode::Loading) {
        player_.Frames(1);
        return true;
    }
    if (options_.exitAfterBubbles >= 0 && liveBubbles_ >= options_.exitAfterBubbles) {
        confirmingExit_ = true;
        return Click(std::string(QUEST) + "/TopPanel/ExitButton");
    }
    switch (mode) {
        case game::Mode::Choice:
            return Choose();
        case game::Mode::WaitMinigame:
            return StartPuzzle(quest);
        case game::Mode::Minigame:
            if (const std::optional<bool> goOn = solvers_.Turn(puzzle_)) {
                puzzleShown_ = true;
                confirmingSkip_ = confirmingSkip_ || std::exchange(puzzle_.confirmSkip, false);
                return *goOn || Fail(puzzle_.error);
            }
            break;
        case game::Mode::Waiting:
            return SitOutWait();
        default:
            break;
    }
    if (mode == game::Mode::Messages && quest.GetNodeData() && !quest.GetNodeData()->Current) {
        return Stop("the script ran out");
    }
    return LetTypingPass(quest);
}

bool PlaySession::Choose() {
    if (nextChoice_ >= options_.choices.size()) {
        return Stop("no more choices");
    }
    const int pick = options_.choices[nextChoice_++];
    Print("[choice " + std::to_string(pick) + "]");
    const char* button = pick == 1 ? "FirstChoiceButton" : "SecondChoiceButton";
    return Click(std::string(QUEST) + "/ButtonsPanel/" + button);
}

bool PlaySession::StartPuzzle(game::Quest& quest) {
    const game::NodeTraveller* cursor = quest.GetNodeData();
    if (cursor && cursor->Current && game::GameApplication::Strings) {
        minigameTag_ = cursor->Current->LocalizedTag(*game::GameApplication::Strings);
        Print("[minigame " + minigameTag_ + "]");
    }
    puzzleShown_ = false;
    NewPuzzleRun();
    return Click(std::string(QUEST) + "/StartMinigamePanel/StartButton");
}

bool PlaySession::SitOutWait() {
    if (options_.skipWaits) {
        confirmingSkip_ = true;
        return Click(std::string(QUEST) + "/WaitingPanel/SkipButton");
    }
    // Long waits pass in longer frames; the pump still runs in fixed steps.
    engine::Runtime::Instance().Tick(0.1);
    return true;
}

bool PlaySession::LetTypingPass(game::Quest& quest) {
    // Typing delays pass in frames of up to five fixed steps (the most one frame catches up),
    // ending on the step where the next bubble is due: the pump and the printed times follow the
    // steps as before, a choice is answered in the step it appears, and the chat is laid out
    // far less often.
    const double step = engine::Time::fixedDeltaTime();
    const double due = quest.GetMessageDelay() - quest.GetTimePassed();
    const int steps = std::clamp(static_cast<int>(std::ceil(due / step - 1e-6)), 1, 5);
    engine::Runtime::Instance().Tick(step * steps);
    return true;
}

bool PlaySession::Click(const std::string& path) {
    return player_.Click(path) || Fail(player_.lastError());
}

int PlaySession::Run() {
    // The part's progress on disk decides whether the scene resumes, as the quest itself does.
    game::StoryLaunch launch;
    launch.partGiven = options_.bonus.has_value();
    launch.bonus = options_.bonus.value_or(false);
    launch.chapter = options_.chapter;
    // A save that could not be written is part of what the run found; each reason once. The
    // launch itself writes the first saves.
    subscriptions_.push_back(
        game::BaseSave::OnProblem().Subscribe([this](const game::SaveProblem& problem) {
            if (problem.kind == game::SaveProblem::Kind::WriteFailed &&
                saveFailures_.insert(problem.reason).second) {
                FlushMarkers();
                Print("[save failed: " + problem.reason + "]");
            }
        }));
    std::string refused;
    if (!game::LaunchScene(game::QuestScene::NAME, launch, &refused)) {
        std::cerr << "play: " << (refused.empty() ? "cannot open the chat" : refused) << '\n';
        return 2;
    }
    if (auto save = game::GameApplication::CreateNewGameSave(); save && save->Load()) {
        expectResume_ = save->ActiveChapter.has_value();
    }
    while (Step()) {
    }
    FlushMarkers();
    return failed_ || !saveFailures_.empty() ? 1 : 0;
}

}  // namespace tools
