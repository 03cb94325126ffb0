#pragma once

namespace game {

class SherlockMinigame;
struct SolverRun;

// The letter grid as the story tool's `play` solves it: the stencil dragged onto the row that
// spells the puzzle's keyword, read off the field as a player reads it, and left there to be
// judged; a wrong first try rests on the row next to it.
class SherlockSolver {
public:
    static bool Turn(SherlockMinigame& grid, SolverRun& run);
};

}  // namespace game
