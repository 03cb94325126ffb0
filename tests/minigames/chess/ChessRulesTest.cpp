#include "minigames/chess/ChessRules.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "CaseName.h"

namespace {

using game::ChessBoard;
using game::ChessFigureColor;
using game::ChessFigureType;
using game::ChessPiece;

// A board from pieces written "Wk e2": colour, kind (p r n b q k), cell.
struct Position {
    std::deque<ChessPiece> pieces;
    ChessBoard board{};

    explicit Position(const std::vector<std::string>& written) {
        for (const std::string& w : written) {
            ChessPiece piece;
            piece.FigureColor = w[0] == 'W' ? ChessFigureColor::White : ChessFigureColor::Black;
            const std::string kinds = "prnbqk";
            const ChessFigureType types[] = {ChessFigureType::Pawn,   ChessFigureType::Rook,
                                             ChessFigureType::Knight, ChessFigureType::Bishop,
                                             ChessFigureType::Queen,  ChessFigureType::King};
            piece.FigureType = types[kinds.find(w[1])];
            piece.Position = {w[3] - 'a', w[4] - '1'};
            pieces.push_back(piece);
            board[piece.Position.Column][piece.Position.Row] = &pieces.back();
        }
    }
    // The moves of the piece on `cell` ("e2"), named "E3 F3 ..." in generation order.
    std::string MovesOf(const std::string& cell) const {
        const ChessPiece* piece = board[cell[0] - 'a'][cell[1] - '1'];
        std::string names;
        for (const game::ChessFigurePosition& move : piece->GetPossibleMoves(board)) {
            names += (names.empty() ? "" : " ") + std::string{move.ColumnName(), move.RowName()};
        }
        return names;
    }
};

// The puzzle's start position.
const std::vector<std::string> kStart = {"Wp a2", "Wp c2", "Wp d3", "Wp g4", "Wp e5", "Wp h5",
                                         "Wn d5", "Wn g7", "Wb d6", "Wk e2", "Br a8", "Br h8",
                                         "Bb c8", "Bb g1", "Bn a6", "Bn f6", "Bp a7", "Bp d7",
                                         "Bp f7", "Bp h7", "Bp b5", "Bq a1"};

struct MovesCase {
    const char* name;
    std::vector<std::string> pieces;
    const char* cell;
    const char* moves;
};

class ChessMoves : public ::testing::TestWithParam<MovesCase> {};

TEST_P(ChessMoves, AreTheCellsTheRulesAllowInTheirOrder) {
    const MovesCase& c = GetParam();
    EXPECT_EQ(Position(c.pieces).MovesOf(c.cell), c.moves);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ChessMoves,
    ::testing::Values(
        MovesCase{"RookInACornerOfAnEmptyBoard",
                  {"Wr a1"},
                  "a1",
                  "A2 A3 A4 A5 A6 A7 A8 B1 C1 D1 E1 F1 G1 H1"},
        MovesCase{"KnightInACorner", {"Wn a1"}, "a1", "C2 B3"},
        MovesCase{"RookStopsBeforeItsOwnAndAfterACapture",
                  {"Wr a1", "Wp a4", "Bp e1"},
                  "a1",
                  "A2 A3 B1 C1 D1 E1"},
        MovesCase{"PawnBlockedInFrontStillTakesTheTwoCellStep", {"Wp e2", "Bn e3"}, "e2", "E4"},
        MovesCase{"BlackPawnAlsoGoesUpTheRows", {"Bp e7"}, "e7", "E8"},
        MovesCase{"PawnOnTheLastRowHasNoMoves", {"Wp e8"}, "e8", ""},
        MovesCase{"PawnCapturesOnlyDiagonally", {"Wp e4", "Bp e5", "Bp d5", "Wp f5"}, "e4", "D5"},
        MovesCase{"KingKeepsAwayFromTheEnemyKing", {"Wk d4", "Bk f4"}, "d4", "C3 C4 C5 D3 D5"},
        MovesCase{"KingAvoidsAPawnsStraightStepNotItsDiagonals",
                  {"Wk d4", "Bp e4"},
                  "d4",
                  "C3 C4 C5 D3 D5 E3 E4"},
        // The knight keeps the king off c4 and d3, yet may be taken though the rook backs it.
        MovesCase{
            "KingCapturesADefendedPiece", {"Wk d4", "Bn e5", "Br e8"}, "d4", "C3 C5 D5 E3 E4 E5"},
        // d3 is the rook's; d5 is not, the king itself stopping the rook's ray.
        MovesCase{"KingShieldsTheCellBehindItOnARooksLine",
                  {"Wk d4", "Br d1"},
                  "d4",
                  "C3 C4 C5 D5 E3 E4 E5"},
        MovesCase{"APinnedPieceStillMoves", {"Wk e1", "Wn e2", "Br e8"}, "e2", "G3 G1 C3 C1 F4 D4"},
        MovesCase{"TheBishopOfThePuzzle", kStart, "d6", "E7 F8 C7 B8 C5 B4 A3"},
        MovesCase{"TheWhiteKingOfThePuzzle", kStart, "e2", "D2 F3"},
        MovesCase{"TheBlackPawnOnD7", kStart, "d7", "D8"},
        MovesCase{"TheBlackPawnOnA7", kStart, "a7", ""},
        MovesCase{"TheBlackPawnOnH7", kStart, "h7", ""}),
    testing_names::ByName());

TEST(ChessCells, AreNamedByLetterAndDigit) {
    EXPECT_EQ((game::ChessFigurePosition{3, 5}.ColumnName()), 'D');
    EXPECT_EQ((game::ChessFigurePosition{3, 5}.RowName()), '6');
    EXPECT_EQ((game::ChessFigurePosition{7, 0}.RowName()), '1');
}

}  // namespace
