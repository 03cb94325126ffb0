#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace game {

enum class ChessFigureType : std::int32_t {
    Pawn = 0,
    Rook = 1,
    Knight = 2,
    Bishop = 3,
    Queen = 4,
    King = 5
};
enum class ChessFigureColor : std::int32_t { White = 0, Black = 1 };

// One cell: column 0..7 from the left (A..H), row 0..7 from the bottom (1..8).
struct ChessFigurePosition {
    static constexpr char CHESSBOARD_LETTERS[9] = "ABCDEFGH";

    std::int32_t Column = 0;
    std::int32_t Row = 0;

    char ColumnName() const { return CHESSBOARD_LETTERS[Column]; }
    char RowName() const { return static_cast<char>('1' + Row); }
    bool operator==(const ChessFigurePosition&) const = default;
};

struct ChessPiece;
// The pieces by [column][row]; an empty cell holds none.
using ChessBoard = std::array<std::array<ChessPiece*, 8>, 8>;

class ChessMoveAdviser;

// What the move rules read of a piece: a reduced chess that looks at one piece and the board as
// it stands (no castling, en passant, promotion or turns; pawns of both colours go up the rows;
// only the king refuses cells an enemy could reach).
struct ChessPiece {
    ChessFigureType FigureType = ChessFigureType::Pawn;
    ChessFigureColor FigureColor = ChessFigureColor::White;
    ChessFigurePosition Position;

    // The cells this piece may move to, in the order they are generated.
    std::vector<ChessFigurePosition> GetPossibleMoves(const ChessBoard& chessboard) const;
    // Appends the adviser's target cell when the piece may move there.
    static bool AddIfCanMove(const ChessMoveAdviser& adviser,
                             std::vector<ChessFigurePosition>& result);
};

// Tests one target cell for one piece on one board.
class ChessMoveAdviser {
public:
    ChessMoveAdviser(const ChessPiece& figure, const ChessBoard& board)
        : Figure(&figure),
          Board(&board),
          Column(figure.Position.Column),
          Row(figure.Position.Row) {}

    ChessMoveAdviser& SetTargetCell(std::int32_t column, std::int32_t row) {
        Column = column;
        Row = row;
        return *this;
    }
    ChessMoveAdviser& SetTargetColumn(std::int32_t column) {
        Column = column;
        return *this;
    }
    ChessMoveAdviser& SetTargetRow(std::int32_t row) {
        Row = row;
        return *this;
    }

    bool IsValid() const;
    bool IsEmpty() const;
    bool IsEnemy() const;
    bool IsAttacked() const;
    bool CanMove() const;

    const ChessPiece* Figure;
    const ChessBoard* Board;
    std::int32_t Column;
    std::int32_t Row;

private:
    const ChessPiece* Target() const { return (*Board)[Column][Row]; }
};

}  // namespace game
