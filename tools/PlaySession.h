#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "PlayCommand.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/testing/ScriptedPlayer.h"
#include "minigames/MinigameSolver.h"

namespace game {
class DialogueUI;
struct ChatRow;
class Quest;
class RateMyAppUI;
struct Node;
}  // namespace game

namespace tools {

// One play of the chat scene for `play`: the scripted player's decisions, step by step, and the
// transcript of what the chat shows.
class PlaySession {
public:
    PlaySession(const PlayOptions& options, std::ostream& out);

    // Plays until the story ends or stops; the process's exit code.
    int Run();

private:
    // ---- The transcript ----
    void Print(const std::string& line);
    void Marker(const std::string& text) { markers_.push_back(text); }
    void FlushMarkers();
    std::string LineOf(const game::ChatRow& row) const;
    void PrintResumedHistory();
    // The play ends before the story does, for `why`.
    bool Stop(const std::string& why);
    bool Fail(const std::string& message);

    // ---- Following the scene ----
    // Hooks onto the chat scene loaded last; false while there is none.
    bool Attach();
    void HoldBubbles(engine::GameObject& quest);
    void HoldQuest(game::Quest& quest);
    // The session keeps its observers, so that none of its callbacks outlives it in a scene.
    template <class... A, class F>
    void Hold(engine::Event<A...>& event, F&& callback) {
        subscriptions_.push_back(
            event.Subscribe(std::function<void(A...)>(std::forward<F>(callback))));
    }
    game::Quest* Quest() const { return questHandle_.Get() ? quest_ : nullptr; }

    // ---- The player's decisions ----
    // One decision of the player, then time goes on. False when the play is over.
    bool Step();
    // Answers an open window (rate prompt, yes/no) or lets its answer land; nothing when no
    // window is involved, else whether the play goes on.
    std::optional<bool> AnswerWindows();
    std::optional<bool> AnswerRate();
    std::optional<bool> AnswerDialogue();
    // What the player does in the chat's current mode: pick a reply, start a puzzle, skip or
    // sit out a wait, or let the typing delay pass.
    bool Act(game::Quest& quest);
    bool Choose();
    bool StartPuzzle(game::Quest& quest);
    // A puzzle's run starts over: nothing tried, its wrong tries printed.
    void NewPuzzleRun();
    bool SitOutWait();
    // The typing delay passes up to the step where the next bubble is due.
    bool LetTypingPass(game::Quest& quest);
    bool Click(const std::string& path);

    const PlayOptions& options_;
    std::ostream& out_;
    engine::ScriptedPlayer player_;
    game::Quest* quest_ = nullptr;
    engine::ObjectHandle questHandle_;
    // Found once per scene: searching the whole chat every step would grow with its length.
    game::DialogueUI* dialogue_ = nullptr;
    game::RateMyAppUI* rate_ = nullptr;
    game::MinigameSolvers solvers_;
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
    game::SolverRun puzzle_;
};

}  // namespace tools
