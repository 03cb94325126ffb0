#include "PlayCommand.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <system_error>

#include "CommandLine.h"
#include "ConstellationStrokes.h"
#include "app/GameApplication.h"
#include "app/Settings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/ScriptedPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "minigames/KeywordMinigame.h"
#include "minigames/Letters.h"
#include "minigames/chess/ChessMinigame.h"
#include "minigames/constellation/ConstellationMinigame.h"
#include "minigames/constellation/Star.h"
#include "minigames/numbers/NumbersMinigame.h"
#include "minigames/photo/TornPhotoMinigame.h"
#include "minigames/photo/TornPhotoPart.h"
#include "minigames/sherlock/SherlockMinigame.h"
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

namespace fs = std::filesystem;

constexpr const char* QUEST = "Canvas/Quest";

bool ParseNumber(std::string_view text, double& out) {
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    out = std::strtod(copy.c_str(), &end);
    return !copy.empty() && end && *end == '\0' && errno == 0;
}

// A fresh data folder for a play that was given none.
fs::path TemporaryDataDir() {
    std::string pattern = (fs::temp_directory_path() / "chatquest-play-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        return {};
    }
    return pattern;
}

// One play of the chat scene.
class Session {
public:
    Session(const PlayOptions& options, std::ostream& out) : options_(options), out_(out) {}

    int Run();

private:
    void Print(const std::string& line) {
        if (options_.timestamps) {
            char stamp[32];
            const double now =
                engine::Time::inFixedStep() ? engine::Time::fixedTime() : engine::Time::time();
            std::snprintf(stamp, sizeof stamp, "[%.2f] ", now - startTime_);
            out_ << stamp;
        }
        out_ << line << '\n';
    }
    void Marker(const std::string& text) { markers_.push_back(text); }
    void FlushMarkers() {
        for (const std::string& marker : markers_) {
            Print(marker);
        }
        markers_.clear();
    }

    // Hooks onto the chat scene loaded last; false while there is none.
    bool Attach();
    // The session keeps its observers, so that none of its callbacks outlives it in a scene.
    template <class... A, class F>
    void Hold(engine::Event<A...>& event, F&& callback) {
        subscriptions_.push_back(
            event.Subscribe(std::function<void(A...)>(std::forward<F>(callback))));
    }
    void PrintResumedHistory();
    // One decision of the player, then time goes on. False when the play is over.
    bool Step();
    // Answers an open window (rate prompt, yes/no) or lets its answer land; nothing when no
    // window is involved, else whether the play goes on.
    std::optional<bool> AnswerWindows();
    // What the player does in the chat's current mode: pick a reply, start a puzzle, skip or
    // sit out a wait, or let the typing delay pass.
    bool Act(game::Quest& quest);
    // One tap of the puzzle on screen, as a player reads it: the letters they see.
    bool PlayPuzzle(game::KeywordMinigame& puzzle);
    game::ChessMinigame* RunningChess() const;
    // Taps the pieces and cells as a player does: the bishop to E7, or first a wrong capture.
    bool PlayChess(game::ChessMinigame& chess);
    game::KeywordMinigame* RunningPuzzle() const;
    // One drag of the letter grid's stencil onto a row, or a wait while it rests there.
    bool PlayGrid(game::SherlockMinigame& grid);
    // The play ends before the story does, for `why`.
    bool Stop(const std::string& why) {
        FlushMarkers();
        Print("[stopped: " + why + "]");
        return false;
    }
    std::string LineOf(const game::ChatRow& row) const {
        return game::ChatTranscript::Line(row, options_.names
                                                   ? game::ChatTranscript::Speaker::DisplayName
                                                   : game::ChatTranscript::Speaker::Type);
    }
    // One drag of a torn photo's piece: to its place, or first away from it.
    bool PlayPhoto(game::TornPhotoMinigame& photo);
    // One stroke over the stars along the figure's lines, crossing a wrong star first if asked.
    bool PlayStars(game::ConstellationMinigame& stars);
    bool Fail(const std::string& message) {
        std::cerr << "play: " << message << '\n';
        failed_ = true;
        return false;
    }

    game::Quest* Quest() const { return questHandle_.Get() ? quest_ : nullptr; }

    const PlayOptions& options_;
    std::ostream& out_;
    engine::ScriptedPlayer player_;
    game::Quest* quest_ = nullptr;
    engine::ObjectHandle questHandle_;
    // Found once per scene: searching the whole chat every step would grow with its length.
    game::DialogueUI* dialogue_ = nullptr;
    game::RateMyAppUI* rate_ = nullptr;
    std::vector<engine::Subscription> subscriptions_;
    std::set<std::string> saveFailures_;
    std::vector<std::string> markers_;
    const game::Node* waitPrinted_ = nullptr;  // the wait in progress, once printed
    double startTime_ = 0.0;
    std::size_t nextChoice_ = 0;
    int liveBubbles_ = 0;
    bool expectResume_ = false;
    bool resuming_ = false;
    bool rateAnswered_ = false;
    bool windowWasOpen_ = false;
    bool confirmingExit_ = false;
    bool confirmingSkip_ = false;
    bool finished_ = false;
    bool failed_ = false;
    // The puzzle being handed off: its tag, until its answer is posted.
    std::string minigameTag_;
    bool puzzleShown_ = false;
    bool puzzleSkipped_ = false;
    bool wrongTried_ = false;
    bool typed_ = false;  // the answer went in by the keyboard
    int puzzleTaps_ = 0;
    std::u16string wrongTarget_;  // the keyword with a decoy first, for a wrong first try
};

bool Session::Attach() {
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
    if (game::MessageList* list = object->GetComponentInChildren<game::MessageList>(true)) {
        Hold(list->OnBubbleAdded,
             [this](const game::ChatRow& row, game::MessageList::Placement placement) {
                 if (resuming_ || placement != game::MessageList::Placement::Bottom) {
                     return;  // the rebuilt history is printed as a whole
                 }
                 FlushMarkers();
                 if (!minigameTag_.empty()) {
                     // The posted answer closes the hand-off.
                     Print("[minigame " + minigameTag_ +
                           (puzzleShown_ && !puzzleSkipped_ ? " won]" : " skipped]"));
                     minigameTag_.clear();
                 }
                 Print(LineOf(row));
                 ++liveBubbles_;
             });
    }
    Hold(quest->OnChapterLoaded, [this](const std::string& chapter) {
        if (!resuming_) {
            Marker("[chapter " + chapter + "]");
        }
    });
    Hold(quest->OnModeChanged, [this](game::Mode mode) {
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
    Hold(quest->OnGameEnded, [this](const std::string&, std::int32_t node, bool success) {
        // Printed after the ending's line, which comes in the same step.
        Marker(std::string("[ending ") + (success ? "SUCCESS" : "FAIL") + " " +
               std::to_string(node) + "]");
        finished_ = true;
    });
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

void Session::PrintResumedHistory() {
    game::MessageList* list = Quest() ? Quest()->GetMessagesList() : nullptr;
    Print("[resumed]");
    if (!list) {
        return;
    }
    // The chat loads history in batches as the player scrolls back; the tool shows it all.
    while (!list->history->IsEmpty()) {
        list->LoadMessagesFromHistory(list->messagesCountForHistroyRetrieve);
    }
    for (const game::ChatRow& row : list->Rows()) {
        if (game::ChatTranscript::IsStoryLine(row))
            Print(LineOf(row));
    }
}

bool Session::Step() {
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

std::optional<bool> Session::AnswerWindows() {
    engine::Runtime& runtime = engine::Runtime::Instance();
    const std::string root = QUEST;
    game::DialogueUI* dialogue = dialogue_;
    game::RateMyAppUI* rate = rate_;
    auto settled = [](engine::Component* window) {
        auto* animator = window->GetComponent<game::DialogueAnimator>();
        return !animator || !animator->IsAnimating;
    };

    // Windows first: they hold the story until answered.
    if (rate && rate->IsShown) {
        windowWasOpen_ = true;
        if (settled(rate) && !rateAnswered_) {
            Print("[rate]");
            rateAnswered_ = true;  // answered; it closes by itself
            if (!player_.Click(root + "/RateMyAppUI/Window/Buttons/Later")) {
                return Fail(player_.lastError());
            }
        }
        player_.Frames(1);
        return true;
    }
    if (dialogue && dialogue->IsShown) {
        windowWasOpen_ = true;
        if (settled(dialogue) && (confirmingExit_ || confirmingSkip_)) {
            confirmingSkip_ = false;
            if (!player_.Click(root + "/YesNoDialogueUI/Window/Buttons/Confirm")) {
                return Fail(player_.lastError());
            }
        } else if (settled(dialogue)) {
            // A notice for the player (progress not saved...): read and closed, and printed as
            // the player saw it, so that a script sees what a player is told.
            const std::string close = root + "/YesNoDialogueUI/Window/Buttons/Close";
            const engine::GameObject* button = player_.Find(close);
            if (button && button->activeInHierarchy()) {
                std::string text = player_.TextOf(root + "/YesNoDialogueUI/Window/Message");
                std::replace(text.begin(), text.end(), '\n', ' ');
                FlushMarkers();
                Print("[notice] " + player_.TextOf(root + "/YesNoDialogueUI/Window/Header") + ": " +
                      text);
                if (!player_.Click(close))
                    return Fail(player_.lastError());
            }
        }
        player_.Frames(1);
        return true;
    }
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

bool Session::Act(game::Quest& quest) {
    engine::Runtime& runtime = engine::Runtime::Instance();
    const std::string root = QUEST;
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
        if (!player_.Click(root + "/TopPanel/ExitButton")) {
            return Fail(player_.lastError());
        }
        return true;
    }
    switch (mode) {
        case game::Mode::Choice: {
            if (nextChoice_ >= options_.choices.size()) {
                return Stop("no more choices");
            }
            const int pick = options_.choices[nextChoice_++];
            Print("[choice " + std::to_string(pick) + "]");
            const char* button = pick == 1 ? "FirstChoiceButton" : "SecondChoiceButton";
            if (!player_.Click(root + "/ButtonsPanel/" + button)) {
                return Fail(player_.lastError());
            }
            return true;
        }
        case game::Mode::WaitMinigame: {
            const game::NodeTraveller* cursor = quest.GetNodeData();
            if (cursor && cursor->Current && game::GameApplication::Strings) {
                minigameTag_ = cursor->Current->LocalizedTag(*game::GameApplication::Strings);
                Print("[minigame " + minigameTag_ + "]");
            }
            puzzleShown_ = puzzleSkipped_ = wrongTried_ = typed_ = false;
            puzzleTaps_ = 0;
            wrongTarget_.clear();
            if (!player_.Click(root + "/StartMinigamePanel/StartButton")) {
                return Fail(player_.lastError());
            }
            return true;
        }
        case game::Mode::Minigame:
            if (game::KeywordMinigame* puzzle = RunningPuzzle()) {
                puzzleShown_ = true;
                return PlayPuzzle(*puzzle);
            }
            if (auto* grid = quest.gameObject()->GetComponentInChildren<game::SherlockMinigame>();
                grid && grid->IsRunning()) {
                puzzleShown_ = true;
                return PlayGrid(*grid);
            }
            if (game::ChessMinigame* chess = RunningChess()) {
                puzzleShown_ = true;
                return PlayChess(*chess);
            }
            if (auto* photo = quest.gameObject()->GetComponentInChildren<game::TornPhotoMinigame>();
                photo && photo->IsRunning()) {
                puzzleShown_ = true;
                return PlayPhoto(*photo);
            }
            if (auto* stars =
                    quest.gameObject()->GetComponentInChildren<game::ConstellationMinigame>();
                stars && stars->IsRunning()) {
                puzzleShown_ = true;
                return PlayStars(*stars);
            }
            break;
        case game::Mode::Waiting:
            if (options_.skipWaits) {
                confirmingSkip_ = true;
                if (!player_.Click(root + "/WaitingPanel/SkipButton")) {
                    return Fail(player_.lastError());
                }
                return true;
            }
            // Long waits pass in longer frames; the pump still runs in fixed steps.
            runtime.Tick(0.1);
            return true;
        default:
            break;
    }
    if (mode == game::Mode::Messages && quest.GetNodeData() && !quest.GetNodeData()->Current) {
        return Stop("the script ran out");
    }
    // Typing delays pass in frames of up to five fixed steps (the most one frame catches up),
    // ending on the step where the next bubble is due: the pump and the printed times follow the
    // steps as before, a choice is answered in the step it appears, and the chat is laid out
    // far less often.
    const double step = engine::Time::fixedDeltaTime();
    const double due = quest.GetMessageDelay() - quest.GetTimePassed();
    const int steps = std::clamp(static_cast<int>(std::ceil(due / step - 1e-6)), 1, 5);
    runtime.Tick(step * steps);
    return true;
}

game::KeywordMinigame* Session::RunningPuzzle() const {
    game::Quest* quest = Quest();
    if (!quest) {
        return nullptr;
    }
    for (auto* puzzle : quest->gameObject()->GetComponentsInChildren<game::KeywordMinigame>(true)) {
        if (puzzle->IsRunning()) {
            return puzzle;
        }
    }
    return nullptr;
}

bool Session::PlayPuzzle(game::KeywordMinigame& puzzle) {
    using Choice = PlayOptions::Minigames;
    if (puzzle.IsComplete() || puzzle.IsBlocked()) {
        player_.Frames(1);  // an effect plays, or the quest is about to take the answer
        return true;
    }
    const std::vector<game::MinigameLetter*>& set = puzzle.LettersSet();
    auto shown = [&](char16_t c) -> game::MinigameLetter* {
        for (game::MinigameLetter* letter : set) {
            if (letter->GetChar() == c && letter->GetButton() &&
                letter->GetButton()->gameObject()->activeInHierarchy()) {
                return letter;
            }
        }
        return nullptr;
    };
    const std::vector<game::MinigameLetterHolder>& slots = puzzle.KeywordLetters();
    std::u16string target = puzzle.KeyWord();
    if (options_.minigames == Choice::Keys && !typed_) {
        // As a player at a keyboard: the answer typed in lower case, then Enter. Whatever it
        // leaves unsolved, only the skip is left.
        typed_ = true;
        std::u16string lower;
        for (char16_t c : target)
            lower.push_back(c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c);
        player_.Type(game::Letters::ToUtf8(lower));
        player_.PressKey(engine::Key::Return);
        return true;
    }
    if (options_.minigames == Choice::WrongFirst && !wrongTried_ && !target.empty()) {
        // The first slot takes a decoy: a letter the set holds more often than the keyword needs,
        // so every other slot can still get its own letter. Chosen once: a letter in a slot
        // leaves the set.
        if (wrongTarget_.empty()) {
            std::map<char16_t, int> surplus;
            for (game::MinigameLetter* letter : set) ++surplus[letter->GetChar()];
            for (char16_t c : target) --surplus[c];
            wrongTarget_ = target;
            for (const auto& [c, extra] : surplus) {
                if (extra > 0 && c != target[0] && c != u' ') {
                    wrongTarget_[0] = c;
                    break;
                }
            }
        }
        if (wrongTarget_ == target) {
            wrongTried_ = true;  // no decoy to try
        } else {
            target = wrongTarget_;
        }
    }
    // Each slot takes at most two taps per try (the wrong letter back, the right one in): far
    // past that, something the player cannot see is in the way, and only the skip is left.
    bool skip = options_.minigames == Choice::Skip || options_.minigames == Choice::Keys ||
                ++puzzleTaps_ > 4 * static_cast<int>(slots.size()) + 8;
    for (std::size_t k = 0; !skip && k < slots.size(); ++k) {
        const game::MinigameLetterHolder& slot = slots[k];
        if (slot.Position != -1 && slot.Letter->GetChar() == target[k]) {
            continue;
        }
        engine::GameObject* tap = nullptr;
        if (slot.Position != -1) {
            tap = slot.Letter->GetButton()->gameObject();  // take the wrong letter back
        } else if (game::MinigameLetter* letter = shown(target[k])) {
            tap = letter->GetButton()->gameObject();
        } else {
            skip = true;  // a letter the set does not hold: only the skip is left
            break;
        }
        if (!player_.Click(tap)) {
            return Fail(player_.lastError());
        }
        if (puzzle.IsBlocked() && !puzzle.IsComplete() && target != puzzle.KeyWord()) {
            Print("[minigame " + minigameTag_ + " wrong]");
            wrongTried_ = true;
        }
        return true;
    }
    if (skip) {
        puzzleSkipped_ = true;
        confirmingSkip_ = true;
        if (!player_.Click(puzzle.gameObject()->Find("Header/SkipButton"))) {
            return Fail(player_.lastError());
        }
        return true;
    }
    player_.Frames(1);
    return true;
}

bool Session::PlayGrid(game::SherlockMinigame& grid) {
    using Choice = PlayOptions::Minigames;
    using State = game::SherlockMinigame::MinigameState;
    const State state = grid.State();
    if (state == State::Failing && !wrongTried_) {
        Print("[minigame " + minigameTag_ + " wrong]");
        wrongTried_ = true;
    }
    if (grid.IsComplete() || state == State::Checking || state == State::Completing ||
        state == State::Failing || state == State::Detecting) {
        player_.Frames(1);  // judging, an effect, or the quest about to take the answer
        return true;
    }
    // The keyword's row, read off the field as a player reads it.
    const std::u16string& word = grid.KeyWord();
    const int n = static_cast<int>(word.size());
    auto spells = [&](int column, int row) {
        for (int i = 0; i < n; ++i) {
            game::MinigameLetter* letter = grid.LetterAt(column + i, row);
            if (!letter || letter->GetChar() != word[static_cast<std::size_t>(i)]) {
                return false;
            }
        }
        return true;
    };
    int column = -1;
    int row = -1;
    for (int r = 0; column < 0 && n > 0 && r < grid.Height; ++r) {
        for (int c = 0; c + n <= grid.Width; ++c) {
            if (spells(c, r)) {
                column = c;
                row = r;
                break;
            }
        }
    }
    // A wrong try first rests on the row next to the keyword's, unless that spells it too.
    if (column >= 0 && options_.minigames == Choice::WrongFirst && !wrongTried_) {
        const int other = row == 0 ? 1 : row - 1;
        if (!spells(column, other)) {
            row = other;
        }
    }
    // The drags it takes (a wrong row, then the right one) and a margin: past that, only the skip.
    const bool skip = options_.minigames == Choice::Skip || column < 0 || ++puzzleTaps_ > 6;
    if (skip) {
        if (!puzzleSkipped_) {
            puzzleSkipped_ = true;
            confirmingSkip_ = true;
            if (!player_.Click(grid.gameObject()->Find("Header/SkipButton"))) {
                return Fail(player_.lastError());
            }
        } else {
            player_.Frames(1);
        }
        return true;
    }
    engine::Vec2 target = grid.CellPosition(column, row);
    const engine::Vec2 now = grid.FirstHoleOffset() + grid.CellPosition(0, 0);
    const bool there = std::abs(now.x - target.x) < grid.LetterUncertainty &&
                       std::abs(now.y - target.y) < grid.LetterUncertainty;
    if (state == State::Searching && there) {
        --puzzleTaps_;
        player_.Frames(1);  // resting there until it is judged
        return true;
    }
    if (there) {
        // The stencil starts over the row it needs: a player moves it off and back to be read.
        target = grid.CellPosition(column, row == 0 ? 1 : row - 1);
    }
    engine::Vec2 from;
    if (!player_.CenterOf(grid.LetterPlaces().front()->gameObject(), from)) {
        return Fail(player_.lastError());
    }
    player_.Drag(from, from + (target - now), 12);
    return true;
}

namespace {

// A point on the piece's visible part that no other piece covers: where a finger picks it up.
// From its middle outwards, as a player reaches for it.
std::optional<engine::Vec2> GripOf(const game::TornPhotoPart& part) {
    const auto* rect = part.GetComponent<engine::RectTransform>();
    if (!rect) {
        return std::nullopt;
    }
    const engine::Rect bounds = rect->WorldRect();
    const engine::Vec2 middle{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    constexpr int kRings = 8;
    for (int ring = 0; ring <= kRings; ++ring) {
        for (int i = -ring; i <= ring; ++i) {
            for (int j = -ring; j <= ring; ++j) {
                if (std::max(std::abs(i), std::abs(j)) != ring) {
                    continue;
                }
                const engine::Vec2 at{
                    middle.x + bounds.width / 2 * static_cast<float>(i) / kRings,
                    middle.y + bounds.height / 2 * static_cast<float>(j) / kRings};
                const engine::Graphic* hit = engine::EventSystem::Raycast(at);
                if (hit && hit->gameObject() == part.gameObject()) {
                    return at;
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace

bool Session::PlayPhoto(game::TornPhotoMinigame& photo) {
    using Choice = PlayOptions::Minigames;
    if (photo.IsComplete() || photo.AnimationTimeLeft() > 0.0f) {
        player_.Frames(
            1);  // the whole photograph flashes, or the quest is about to take the answer
        return true;
    }
    const std::vector<game::TornPhotoPart*>& parts = photo.Photos();
    // Each piece once, the wrong drop once more, and a margin: past that, only the skip.
    const bool skip = options_.minigames == Choice::Skip ||
                      ++puzzleTaps_ > 2 * static_cast<int>(parts.size()) + 4;
    if (skip) {
        if (!puzzleSkipped_) {
            puzzleSkipped_ = true;
            confirmingSkip_ = true;
            if (!player_.Click(photo.gameObject()->Find("Header/SkipButton")))
                return Fail(player_.lastError());
        } else {
            player_.Frames(1);
        }
        return true;
    }
    // The loose piece on top that a finger can reach.
    game::TornPhotoPart* piece = nullptr;
    std::optional<engine::Vec2> grip;
    for (auto it = parts.rbegin(); it != parts.rend() && !grip; ++it) {
        if (!(*it)->IsOnProperPlace()) {
            piece = *it;
            grip = GripOf(*piece);
        }
    }
    if (!grip) {
        // All in place and settling, or every loose piece under a flashing one.
        --puzzleTaps_;
        player_.Frames(1);
        return true;
    }
    const auto* panel = piece->GetComponent<engine::RectTransform>()->parentRect();
    const engine::Vec2 now = panel->LocalToWorld(piece->Position());
    engine::Vec2 by = panel->LocalToWorld(piece->ProperPlacePosition()) - now;
    const bool wrong = options_.minigames == Choice::WrongFirst && !wrongTried_ &&
                       by.Magnitude() > 4 * game::TornPhotoPart::PROPER_PLACE_TOLERANCE;
    if (wrong) {
        // Straight away from its place, so that it never passes over it.
        by = by * (-60.0f / by.Magnitude());
    }
    // The finger first goes past the drag threshold, where the piece is taken up; from there
    // the piece follows it exactly.
    const float length = by.Magnitude();
    const engine::Vec2 along = length > 0.0f ? by * (1.0f / length) : engine::Vec2{1.0f, 0.0f};
    const engine::Vec2 taken = *grip + along * (engine::EventSystem::kDragThreshold + 1.0f);
    player_.PressAt(*grip);
    player_.PressAt(taken);
    constexpr int kSteps = 12;
    for (int i = 1; i <= kSteps; ++i) {
        player_.PressAt(taken + by * (static_cast<float>(i) / kSteps));
    }
    player_.Release();
    if (wrong) {
        if (piece->IsOnProperPlace())
            return Fail("a torn photo's piece dropped away from its place snapped there");
        Print("[minigame " + minigameTag_ + " wrong]");
        wrongTried_ = true;
    }
    return true;
}

game::ChessMinigame* Session::RunningChess() const {
    game::Quest* quest = Quest();
    if (!quest)
        return nullptr;
    auto* chess = quest->gameObject()->GetComponentInChildren<game::ChessMinigame>(true);
    return chess && chess->IsRunning() ? chess : nullptr;
}

bool Session::PlayChess(game::ChessMinigame& chess) {
    using Choice = PlayOptions::Minigames;
    if (chess.IsComplete() || chess.IsBlocked()) {
        player_.Frames(1);  // a glide, the shake, the checkmate or the pop plays
        return true;
    }
    // The move to make: the winning one, or first a capture that must be taken back.
    const bool wrong = options_.minigames == Choice::WrongFirst && !wrongTried_;
    const game::ChessFigurePosition from = wrong ? game::ChessFigurePosition{3, 4}   // D5
                                                 : game::ChessFigurePosition{3, 5};  // D6
    const game::ChessFigurePosition to = wrong ? game::ChessFigurePosition{5, 5}     // F6
                                               : game::ChessFigurePosition{4, 6};    // E7
    game::ChessFigure* piece = chess.FigureAt(from.Column, from.Row);
    const bool skip = options_.minigames == Choice::Skip || !piece || ++puzzleTaps_ > 40;
    if (skip) {
        puzzleSkipped_ = true;
        confirmingSkip_ = true;
        if (!player_.Click(chess.gameObject()->Find("Header/SkipButton")))
            return Fail(player_.lastError());
        return true;
    }
    if (chess.Selected() != piece) {
        if (!player_.Click(piece->GetButton()->gameObject()))
            return Fail(player_.lastError());
        return true;
    }
    const float size = chess.CellSize();
    for (engine::Button* highlight : chess.PossibleMoves()) {
        const engine::Vec2 at =
            highlight->GetComponent<engine::RectTransform>()->anchoredPosition();
        if (static_cast<int>(at.x / size + 0.5f) == to.Column &&
            static_cast<int>(at.y / size + 0.5f) == to.Row) {
            if (!player_.Click(highlight->gameObject()))
                return Fail(player_.lastError());
            if (wrong) {
                Print("[minigame " + minigameTag_ + " wrong]");
                wrongTried_ = true;
            }
            return true;
        }
    }
    return Fail("the chess move " +
                std::string{from.ColumnName(), from.RowName(), to.ColumnName(), to.RowName()} +
                " is not on the board");
}

bool Session::PlayStars(game::ConstellationMinigame& stars) {
    using Choice = PlayOptions::Minigames;
    if (stars.IsComplete() || stars.IsBlocked() || stars.Solution().AllDone()) {
        player_.Frames(1);  // the stars twinkle, or the quest is about to take the answer
        return true;
    }
    std::vector<int> stroke = NextStroke(stars);
    // The strokes the figure takes, and a margin: past that, only the skip.
    const bool skip = options_.minigames == Choice::Skip || stroke.size() < 2 || ++puzzleTaps_ > 20;
    if (skip) {
        if (!puzzleSkipped_) {
            puzzleSkipped_ = true;
            confirmingSkip_ = true;
            if (!player_.Click(stars.gameObject()->Find("Header/SkipButton")))
                return Fail(player_.lastError());
        } else {
            player_.Frames(1);
        }
        return true;
    }
    int wrong = -1;
    if (options_.minigames == Choice::WrongFirst && !wrongTried_) {
        // Out to a star the first one is not joined to, and back.
        wrong = WrongStarNear(stars, stroke.front());
        if (wrong >= 0)
            stroke.insert(stroke.begin() + 1, {wrong, stroke.front()});
    }
    std::vector<engine::Vec2> points;
    for (int index : stroke) {
        engine::Vec2 at;
        if (!player_.CenterOf(stars.GetStar(index)->gameObject(), at))
            return Fail(player_.lastError());
        points.push_back(at);
    }
    // The drag begins a finger's width out, still on the first star.
    const engine::Vec2 way = points[1] - points[0];
    const engine::Vec2 begun = points[0] + way.Normalized() * 12.0f;
    player_.PressAt(points[0]);
    player_.MovePointer(points[0], begun, 1);
    engine::Vec2 from = begun;
    for (std::size_t k = 1; k < points.size(); ++k) {
        const int frames = std::max(2, static_cast<int>(engine::Distance(from, points[k]) / 24.0f));
        player_.MovePointer(from, points[k], frames);
        from = points[k];
        if (k == 1 && wrong >= 0) {
            if (stars.LastWrongIndex() != wrong)
                return Fail("the constellation took star " + std::to_string(wrong) +
                            " for a right one");
            Print("[minigame " + minigameTag_ + " wrong]");
            wrongTried_ = true;
        }
    }
    player_.Release();
    return true;
}

int Session::Run() {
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

}  // namespace

namespace {

// One flag's value into the options; false with a message when it does not fit the flag.
bool ParseValue(std::string_view flag, std::string_view value, PlayOptions& options,
                std::string& error) {
    auto refuse = [&error](const char* message) {
        error = message;
        return false;
    };
    double number = 0;
    if (flag == "--assets") {
        options.assets = value;
    } else if (flag == "--data-dir") {
        options.dataDir = value;
    } else if (flag == "--part") {
        if (value != "main" && value != "bonus")
            return refuse("--part takes main or bonus");
        options.bonus = value == "bonus";
    } else if (flag == "--minigames") {
        if (value == "solve")
            options.minigames = PlayOptions::Minigames::Solve;
        else if (value == "skip")
            options.minigames = PlayOptions::Minigames::Skip;
        else if (value == "wrong-first")
            options.minigames = PlayOptions::Minigames::WrongFirst;
        else if (value == "keys")
            options.minigames = PlayOptions::Minigames::Keys;
        else
            return refuse("--minigames takes solve, skip, wrong-first or keys");
    } else if (flag == "--chapter") {
        options.chapter = value;
    } else if (flag == "--choices") {
        if (!ParseChoiceList(value, options.choices))
            return refuse("--choices takes a list of 1 and 2, such as 1,2,1");
    } else if (flag == "--waits") {
        if (value != "skip" && value != "wait")
            return refuse("--waits takes skip or wait");
        options.skipWaits = value == "skip";
    } else if (flag == "--lang") {
        return ParseLanguage(value, options.lang, error);
    } else if (flag == "--max-seconds") {
        if (!ParseNumber(value, number) || number <= 0)
            return refuse("--max-seconds takes a positive number");
        options.maxSeconds = number;
    } else if (flag == "--exit-after-bubbles") {
        if (!ParseNumber(value, number) || number < 0 || number != static_cast<int>(number))
            return refuse("--exit-after-bubbles takes a whole number");
        options.exitAfterBubbles = static_cast<int>(number);
    } else {
        if (!ParseNumber(value, number) || number <= 0)
            return refuse("--speed takes a positive number");
        options.speed = static_cast<float>(number);
    }
    return true;
}

constexpr std::string_view VALUE_FLAGS[] = {"--assets",  "--data-dir",    "--part",
                                            "--chapter", "--choices",     "--waits",
                                            "--lang",    "--max-seconds", "--exit-after-bubbles",
                                            "--speed",   "--minigames"};

}  // namespace

bool PlayCommand::Parse(std::span<char*> args, PlayOptions& options, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view flag = args[i];
        if (flag == "--timestamps") {
            options.timestamps = true;
        } else if (flag == "--names") {
            options.names = true;
        } else if (std::find(std::begin(VALUE_FLAGS), std::end(VALUE_FLAGS), flag) !=
                   std::end(VALUE_FLAGS)) {
            if (i + 1 >= args.size()) {
                error = std::string(flag) + " needs a value";
                return false;
            }
            if (!ParseValue(flag, args[++i], options, error))
                return false;
        } else {
            error = "unknown argument \"" + std::string(flag) + "\"";
            return false;
        }
    }
    return true;
}

int PlayCommand::Run(const PlayOptions& options, std::ostream& out) {
    fs::path data = options.dataDir;
    const bool temporary = data.empty();
    if (temporary) {
        data = TemporaryDataDir();
        if (data.empty()) {
            std::cerr << "play: cannot make a temporary data folder\n";
            return 2;
        }
    }
    engine::Files::SetAssetsDir(options.assets);
    engine::Files::SetDataDir(data);
    engine::Files::CreateDirectories(data);
    engine::Preferences::Open(engine::Files::DataPath("prefs.json"));
    // Without --lang (or a stored choice) the table follows the device, as in the game.
    engine::Device::SetSystemLanguage(DeviceLocale(std::getenv("LANG"), std::getenv("LANGUAGE")));
    if (!options.lang.empty()) {
        game::StringsProject::SaveLanguage(options.lang);
    }
    if (options.speed) {
        engine::Preferences::SetFloat(game::Settings::MESSAGES_SPEED, *options.speed);
    }
    engine::Preferences::Flush();

    // The transcript is the chat's text and timing, whatever the bubbles measure or the pictures
    // show.
    engine::Fonts::UseApproximateMetrics();
    engine::Sprite::UseBlankImages();
    int code = 2;
    try {
        game::RegisterScenes();
        Session session(options, out);
        code = session.Run();
    } catch (const std::exception& error) {
        std::cerr << "play: " << error.what() << '\n';
    }
    engine::Preferences::Flush();
    if (temporary) {
        std::error_code ignored;
        fs::remove_all(data, ignored);
    }
    return code;
}

std::string PlayCommand::DeviceLocale(const char* lang, const char* language) {
    // The backend takes the first entry of "LANG:LANGUAGE", each entry without its encoding or
    // modifier; "C" and empty entries name no language.
    std::string list = lang ? lang : "";
    if (language && *language)
        list += (list.empty() ? "" : ":") + std::string(language);
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        std::string entry = list.substr(start, end - start);
        entry = entry.substr(0, entry.find_first_of(".@"));
        if (!entry.empty() && entry != "C")
            return entry;
        start = end + 1;
    }
    return {};
}

int PlayCommand::Main(std::span<char*> args) {
    return CommandMain("play", USAGE, args, &Parse,
                       [](const PlayOptions& options) { return Run(options, std::cout); });
}

}  // namespace tools
