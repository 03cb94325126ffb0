#pragma once

namespace game {

class KeywordMinigame;
struct SolverRun;

// The word and code puzzles as the story tool's `play` solves them: one letter tapped into its
// slot a turn, read off the keyword the puzzle was started with; a wrong first try puts a decoy
// letter first, the keyboard mode types the answer.
class KeywordSolver {
public:
    static bool Turn(KeywordMinigame& puzzle, SolverRun& run);
};

}  // namespace game
