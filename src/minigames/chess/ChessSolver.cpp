#include "minigames/chess/ChessSolver.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/testing/ScriptedPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "minigames/MinigameSolver.h"
#include "minigames/chess/ChessMinigame.h"

namespace game {

namespace {

// The wrong try: the white knight on D5 takes the black knight on F6, a move the position offers
// that mates nobody.
constexpr ChessSolver::Move kWrongMove{{3, 4}, {5, 5}};

std::string Spelled(const ChessSolver::Move& move) {
    return {move.from.ColumnName(), move.from.RowName(), move.to.ColumnName(), move.to.RowName()};
}

// Taps the highlight of `to` among the selected piece's moves; false when there is none.
bool TapHighlight(ChessMinigame& chess, const ChessFigurePosition& to, SolverRun& run,
                  bool& tapped) {
    const float size = chess.CellSize();
    for (engine::Button* highlight : chess.PossibleMoves()) {
        const engine::Vec2 at =
            highlight->GetComponent<engine::RectTransform>()->anchoredPosition();
        if (static_cast<int>(at.x / size + 0.5f) == to.Column &&
            static_cast<int>(at.y / size + 0.5f) == to.Row) {
            tapped = true;
            return run.player.Click(highlight->gameObject()) || run.Fail(run.player.lastError());
        }
    }
    return true;
}

}  // namespace

std::optional<ChessSolver::Move> ChessSolver::MoveOf(std::string_view spelled) {
    auto cell = [](char column, char row) -> std::optional<ChessFigurePosition> {
        if (column < 'A' || column >= 'A' + ChessMinigame::Width || row < '1' ||
            row >= '1' + ChessMinigame::Height)
            return std::nullopt;
        return ChessFigurePosition{column - 'A', row - '1'};
    };
    if (spelled.size() != 4)
        return std::nullopt;
    const auto from = cell(spelled[0], spelled[1]);
    const auto to = cell(spelled[2], spelled[3]);
    if (!from || !to)
        return std::nullopt;
    return Move{*from, *to};
}

bool ChessSolver::Turn(ChessMinigame& chess, SolverRun& run) {
    if (chess.IsComplete() || chess.IsBlocked())
        return run.Frame();  // a glide, the shake, the checkmate or the pop plays
    // The move to make: the winning one, or first a capture that must be taken back.
    const bool wrong = run.WrongFirst();
    const std::optional<Move> win = MoveOf(chess.WinPhrase());
    const std::optional<Move> move = wrong ? std::optional<Move>(kWrongMove) : win;
    ChessFigure* piece = move ? chess.FigureAt(move->from.Column, move->from.Row) : nullptr;
    if (run.mode == SolveMode::Skip || !piece || ++run.turns > 40)
        return run.TapSkip(*chess.gameObject());
    if (chess.Selected() != piece) {
        return run.player.Click(piece->GetButton()->gameObject()) ||
               run.Fail(run.player.lastError());
    }
    bool tapped = false;
    if (!TapHighlight(chess, move->to, run, tapped))
        return false;
    if (!tapped)
        return run.Fail("the chess move " + Spelled(*move) + " is not on the board");
    if (wrong)
        run.Wrong();
    return true;
}

}  // namespace game
