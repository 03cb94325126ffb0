#include "minigames/MinigameSolver.h"

#include "engine/core/GameObject.h"
#include "engine/testing/ScriptedPlayer.h"
#include "minigames/KeywordMinigame.h"
#include "minigames/KeywordSolver.h"
#include "minigames/chess/ChessMinigame.h"
#include "minigames/chess/ChessSolver.h"
#include "minigames/constellation/ConstellationMinigame.h"
#include "minigames/constellation/ConstellationSolver.h"
#include "minigames/photo/TornPhotoMinigame.h"
#include "minigames/photo/TornPhotoSolver.h"
#include "minigames/sherlock/SherlockMinigame.h"
#include "minigames/sherlock/SherlockSolver.h"

namespace game {

namespace {

template <class Puzzle, bool (*PuzzleTurn)(Puzzle&, SolverRun&)>
bool TurnOf(Minigame& minigame, SolverRun& run) {
    return PuzzleTurn(static_cast<Puzzle&>(minigame), run);
}

}  // namespace

bool SolverRun::TapSkip(engine::GameObject& puzzle) {
    skipped = true;
    confirmSkip = true;
    if (!player.Click(puzzle.Find("Header/SkipButton")))
        return Fail(player.lastError());
    return true;
}

bool SolverRun::SkipOnce(engine::GameObject& puzzle) {
    if (!skipped)
        return TapSkip(puzzle);
    return Frame();
}

bool SolverRun::Frame() {
    player.Frames(1);
    return true;
}

void MinigameSolvers::FindIn(engine::GameObject& root) {
    found.clear();
    // The word and code puzzles share their solver: each instance of them, in the scene's order.
    for (KeywordMinigame* puzzle : root.GetComponentsInChildren<KeywordMinigame>(true))
        found.push_back({puzzle, &TurnOf<KeywordMinigame, &KeywordSolver::Turn>});
    auto add = [&](Minigame* puzzle, bool (*turn)(Minigame&, SolverRun&)) {
        if (puzzle)
            found.push_back({puzzle, turn});
    };
    add(root.GetComponentInChildren<SherlockMinigame>(true),
        &TurnOf<SherlockMinigame, &SherlockSolver::Turn>);
    add(root.GetComponentInChildren<ChessMinigame>(true),
        &TurnOf<ChessMinigame, &ChessSolver::Turn>);
    add(root.GetComponentInChildren<TornPhotoMinigame>(true),
        &TurnOf<TornPhotoMinigame, &TornPhotoSolver::Turn>);
    add(root.GetComponentInChildren<ConstellationMinigame>(true),
        &TurnOf<ConstellationMinigame, &ConstellationSolver::Turn>);
}

std::optional<bool> MinigameSolvers::Turn(SolverRun& run) const {
    for (const Found& entry : found) {
        if (entry.minigame->IsRunning())
            return entry.turn(*entry.minigame, run);
    }
    return std::nullopt;
}

}  // namespace game
