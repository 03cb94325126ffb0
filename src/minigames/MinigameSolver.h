#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class ScriptedPlayer;
}  // namespace engine

namespace game {

class Minigame;

// How the story tool's `play` takes on a puzzle, with the taps a player makes: solved, skipped
// through its confirmation, solved after one wrong try, or (the word and code puzzles) its answer
// typed on the keyboard, the others solved.
enum class SolveMode { Solve, Skip, WrongFirst, Keys };

// One run of a puzzle as the scripted player plays it, a turn at a time: one tap, drag or frame.
// Each puzzle's solver knows the answer from the puzzle itself and keeps here what it has tried.
struct SolverRun {
    SolverRun(engine::ScriptedPlayer& scriptedPlayer, SolveMode solveMode)
        : player(scriptedPlayer), mode(solveMode) {}

    engine::ScriptedPlayer& player;
    SolveMode mode;
    // Told each time a wrong try has been made and refused.
    std::function<void()> onWrong;

    bool wrongTried = false;
    // The skip was tapped: the run ends without a win.
    bool skipped = false;
    // The skip's yes/no window is open and waits for its Yes; the caller answers it.
    bool confirmSkip = false;
    bool typed = false;  // the answer went in by the keyboard
    int turns = 0;       // counted against each solver's margin, past which only the skip is left
    std::u16string wrongTarget;  // the keyword with a decoy first, for a wrong first try
    // Why the play cannot go on, when a turn returns false.
    std::string error;

    // A new run: nothing tried yet, nobody told.
    void Restart() {
        onWrong = nullptr;
        wrongTried = skipped = confirmSkip = typed = false;
        turns = 0;
        wrongTarget.clear();
        error.clear();
    }

    bool WrongFirst() const { return mode == SolveMode::WrongFirst && !wrongTried; }
    void Wrong() {
        wrongTried = true;
        if (onWrong)
            onWrong();
    }
    // False with the reason.
    bool Fail(std::string why) {
        error = std::move(why);
        return false;
    }
    // Taps the puzzle's skip button ("Header/SkipButton"); its confirmation comes next.
    bool TapSkip(engine::GameObject& puzzle);
    // Taps the skip once; later turns let the frames pass while the confirmation lands.
    bool SkipOnce(engine::GameObject& puzzle);
    // Lets one frame pass: an effect plays, or the quest is about to take the answer.
    bool Frame();
};

// The solvers of the scene's puzzles, found once when the chat starts, as the quest's registry
// finds the puzzles themselves.
class MinigameSolvers {
public:
    // Finds the puzzles among `root`'s descendants, inactive ones included.
    void FindIn(engine::GameObject& root);
    // One turn of the puzzle that is running: none when no puzzle runs, else whether the play
    // goes on (false with `run.error`).
    std::optional<bool> Turn(SolverRun& run) const;

private:
    struct Found {
        Minigame* minigame;
        bool (*turn)(Minigame& minigame, SolverRun& run);
    };
    std::vector<Found> found;
};

}  // namespace game
