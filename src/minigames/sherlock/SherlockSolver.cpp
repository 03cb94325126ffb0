#include "minigames/sherlock/SherlockSolver.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/testing/ScriptedPlayer.h"
#include "engine/ui/RectTransform.h"
#include "minigames/MinigameLetter.h"
#include "minigames/MinigameSolver.h"
#include "minigames/sherlock/SherlockMinigame.h"

namespace game {

namespace {

using State = SherlockMinigame::MinigameState;

struct Cell {
    int column = -1;
    int row = -1;
};

bool Spells(const SherlockMinigame& grid, int column, int row) {
    const std::u16string& word = grid.KeyWord();
    for (std::size_t i = 0; i < word.size(); ++i) {
        MinigameLetter* letter = grid.LetterAt(column + static_cast<int>(i), row);
        if (!letter || letter->GetChar() != word[i])
            return false;
    }
    return true;
}

// The first letter of the keyword's row, read off the field from the bottom row up; none when
// no row spells it.
Cell KeywordCell(const SherlockMinigame& grid) {
    const int n = static_cast<int>(grid.KeyWord().size());
    for (int r = 0; n > 0 && r < grid.Height; ++r) {
        for (int c = 0; c + n <= grid.Width; ++c) {
            if (Spells(grid, c, r))
                return {c, r};
        }
    }
    return {};
}

// Judging, an effect, or the quest about to take the answer: nothing to do but wait.
bool Busy(const SherlockMinigame& grid, State state) {
    return grid.IsComplete() || state == State::Checking || state == State::Completing ||
           state == State::Failing || state == State::Detecting;
}

}  // namespace

bool SherlockSolver::Turn(SherlockMinigame& grid, SolverRun& run) {
    const State state = grid.State();
    if (state == State::Failing && !run.wrongTried)
        run.Wrong();
    if (Busy(grid, state))
        return run.Frame();
    Cell cell = KeywordCell(grid);
    // A wrong try first rests on the row next to the keyword's, unless that spells it too.
    if (cell.column >= 0 && run.WrongFirst()) {
        const int other = cell.row == 0 ? 1 : cell.row - 1;
        if (!Spells(grid, cell.column, other))
            cell.row = other;
    }
    // The drags it takes (a wrong row, then the right one) and a margin: past that, only the skip.
    if (run.mode == SolveMode::Skip || cell.column < 0 || ++run.turns > 6)
        return run.SkipOnce(*grid.gameObject());
    engine::Vec2 target = grid.CellPosition(cell.column, cell.row);
    const engine::Vec2 now = grid.FirstHoleOffset() + grid.CellPosition(0, 0);
    const bool there = std::abs(now.x - target.x) < grid.LetterUncertainty &&
                       std::abs(now.y - target.y) < grid.LetterUncertainty;
    if (state == State::Searching && there) {
        --run.turns;
        return run.Frame();  // resting there until it is judged
    }
    if (there) {
        // The stencil starts over the row it needs: a player moves it off and back to be read.
        target = grid.CellPosition(cell.column, cell.row == 0 ? 1 : cell.row - 1);
    }
    engine::Vec2 from;
    if (!run.player.CenterOf(grid.LetterPlaces().front()->gameObject(), from))
        return run.Fail(run.player.lastError());
    run.player.Drag(from, from + (target - now), 12);
    return true;
}

}  // namespace game
