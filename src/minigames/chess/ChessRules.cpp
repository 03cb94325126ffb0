#include "minigames/chess/ChessRules.h"

#include <cstdlib>

namespace game {

namespace {

constexpr std::int32_t kColumns = 8;
constexpr std::int32_t kRows = 8;

}  // namespace

bool ChessMoveAdviser::IsValid() const {
    return Board && Column >= 0 && Column < kColumns && Row >= 0 && Row < kRows;
}

bool ChessMoveAdviser::IsEmpty() const {
    return Target() == nullptr;
}

bool ChessMoveAdviser::IsEnemy() const {
    const ChessPiece* target = Target();
    return target && target->FigureColor != Figure->FigureColor;
}

bool ChessMoveAdviser::IsAttacked() const {
    // The board as it stands: the moving king still shields the cells behind it.
    for (std::int32_t c = 0; c < kColumns; ++c) {
        for (std::int32_t r = 0; r < kRows; ++r) {
            const ChessPiece* piece = (*Board)[c][r];
            if (!piece || piece->FigureColor == Figure->FigureColor)
                continue;
            if (piece->FigureType == ChessFigureType::King) {
                if (std::abs(piece->Position.Column - Column) <= 1 &&
                    std::abs(piece->Position.Row - Row) <= 1)
                    return true;
                continue;
            }
            for (const ChessFigurePosition& move : piece->GetPossibleMoves(*Board)) {
                if (move.Column == Column && move.Row == Row)
                    return true;
            }
        }
    }
    return false;
}

bool ChessMoveAdviser::CanMove() const {
    if (Figure->FigureType == ChessFigureType::Pawn) {
        // A straight step never captures; a diagonal step only captures.
        if (Column == Figure->Position.Column)
            return IsValid() && IsEmpty();
        if (std::abs(Column - Figure->Position.Column) == 1)
            return IsValid() && IsEnemy();
        return false;
    }
    if (!IsValid())
        return false;
    if (Figure->FigureType == ChessFigureType::King && IsAttacked())
        return false;
    return IsEnemy() || IsEmpty();
}

bool ChessPiece::AddIfCanMove(const ChessMoveAdviser& adviser,
                              std::vector<ChessFigurePosition>& result) {
    if (!adviser.CanMove())
        return false;
    result.push_back({adviser.Column, adviser.Row});
    return true;
}

std::vector<ChessFigurePosition> ChessPiece::GetPossibleMoves(const ChessBoard& chessboard) const {
    std::vector<ChessFigurePosition> result;
    ChessMoveAdviser adviser(*this, chessboard);
    const std::int32_t c = Position.Column;
    const std::int32_t r = Position.Row;
    // Along a ray: stop at the first refused cell, and right after a capture.
    auto ray = [&](std::int32_t dc, std::int32_t dr) {
        for (std::int32_t k = 1;; ++k) {
            adviser.SetTargetCell(c + dc * k, r + dr * k);
            if (!AddIfCanMove(adviser, result) || adviser.IsEnemy())
                break;
        }
    };
    switch (FigureType) {
        case ChessFigureType::Pawn:
            AddIfCanMove(adviser.SetTargetCell(c, r + 1), result);
            AddIfCanMove(adviser.SetTargetCell(c - 1, r + 1), result);
            AddIfCanMove(adviser.SetTargetCell(c + 1, r + 1), result);
            // The two-cell step tests its target alone, not the cell between.
            if (r == 1)
                AddIfCanMove(adviser.SetTargetCell(c, 3), result);
            break;
        case ChessFigureType::Knight: {
            constexpr std::int32_t offsets[8][2] = {{2, 1}, {2, -1}, {-2, 1}, {-2, -1},
                                                    {1, 2}, {1, -2}, {-1, 2}, {-1, -2}};
            for (const auto& offset : offsets)
                AddIfCanMove(adviser.SetTargetCell(c + offset[0], r + offset[1]), result);
            break;
        }
        case ChessFigureType::King:
            for (std::int32_t i = -1; i <= 1; ++i) {
                for (std::int32_t j = -1; j <= 1; ++j)
                    AddIfCanMove(adviser.SetTargetCell(c + i, r + j), result);
            }
            break;
        case ChessFigureType::Rook:
        case ChessFigureType::Queen:
        case ChessFigureType::Bishop:
            if (FigureType != ChessFigureType::Bishop) {
                ray(0, 1);
                ray(0, -1);
                ray(1, 0);
                ray(-1, 0);
            }
            if (FigureType != ChessFigureType::Rook) {
                ray(1, 1);
                ray(-1, 1);
                ray(-1, -1);
                ray(1, -1);
            }
            break;
    }
    return result;
}

}  // namespace game
