#pragma once

#include <optional>
#include <string_view>

#include "minigames/chess/ChessRules.h"

namespace game {

class ChessMinigame;
struct SolverRun;

// The chess puzzle as the story tool's `play` solves it: the piece tapped, then the highlight of
// its move, for the move the puzzle's win phrase spells; a wrong first try is a capture that the
// puzzle shakes and takes back.
class ChessSolver {
public:
    struct Move {
        ChessFigurePosition from;
        ChessFigurePosition to;
    };

    static bool Turn(ChessMinigame& chess, SolverRun& run);
    // A move spelled as the slots spell it ("D6E7"); none for anything else.
    static std::optional<Move> MoveOf(std::string_view spelled);
};

}  // namespace game
