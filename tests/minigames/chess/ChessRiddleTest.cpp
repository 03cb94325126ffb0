#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "minigames/chess/ChessMinigame.h"

// The chess puzzle's board has no black king: its riddle asks where he must stand for the
// bishop's step D6-E7 to mate him. A chess player must find one honest answer, so the puzzle's
// position is checked here with full chess rules of the test's own (black pawns go down, every
// piece attacks as in a real game), independent of the puzzle's reduced move rules.
namespace {

using game::ChessMinigame;

struct Piece {
    char type = 0;  // 'P', 'N', 'B', 'R', 'Q', 'K'; 0 for an empty cell
    bool white = false;
};

// [column][row], A1 = [0][0].
using Board = std::array<std::array<Piece, 8>, 8>;

Piece FromCode(int code) {
    if (code == 0)
        return {};
    static const char kTypes[] = {'P', 'R', 'N', 'B', 'Q', 'K'};
    return {kTypes[code % 10 - 1], code < 20};
}

Board PuzzleBoard() {
    Board board{};
    for (int i = 0; i < 8; ++i)
        for (int c = 0; c < 8; ++c) board[c][7 - i] = FromCode(ChessMinigame::Scheme[i][c]);
    return board;
}

bool Inside(int c, int r) {
    return c >= 0 && c < 8 && r >= 0 && r < 8;
}

// Whether a piece of the given side attacks the cell.
bool Attacked(const Board& b, int tc, int tr, bool byWhite) {
    for (int c = 0; c < 8; ++c) {
        for (int r = 0; r < 8; ++r) {
            const Piece& p = b[c][r];
            if (!p.type || p.white != byWhite)
                continue;
            const int dc = tc - c, dr = tr - r;
            if (dc == 0 && dr == 0)
                continue;
            switch (p.type) {
                case 'P':
                    if (std::abs(dc) == 1 && dr == (p.white ? 1 : -1))
                        return true;
                    break;
                case 'N':
                    if (std::abs(dc * dr) == 2)
                        return true;
                    break;
                case 'K':
                    if (std::abs(dc) <= 1 && std::abs(dr) <= 1)
                        return true;
                    break;
                default: {
                    const bool straight = dc == 0 || dr == 0;
                    const bool diagonal = std::abs(dc) == std::abs(dr);
                    const bool moves = (p.type == 'R' && straight) || (p.type == 'B' && diagonal) ||
                                       (p.type == 'Q' && (straight || diagonal));
                    if (!moves)
                        break;
                    const int sc = (dc > 0) - (dc < 0), sr = (dr > 0) - (dr < 0);
                    int c2 = c + sc, r2 = r + sr;
                    while (c2 != tc || r2 != tr) {
                        if (b[c2][r2].type)
                            break;
                        c2 += sc;
                        r2 += sr;
                    }
                    if (c2 == tc && r2 == tr)
                        return true;
                }
            }
        }
    }
    return false;
}

struct Move {
    int fc, fr, tc, tr;
};

// Every move of one side that does not leave its own king attacked.
std::vector<Move> LegalMoves(const Board& b, bool white) {
    std::vector<Move> moves;
    auto consider = [&](int fc, int fr, int tc, int tr) {
        if (!Inside(tc, tr) || (b[tc][tr].type && b[tc][tr].white == white))
            return;
        Board after = b;
        after[tc][tr] = after[fc][fr];
        after[fc][fr] = {};
        for (int c = 0; c < 8; ++c)
            for (int r = 0; r < 8; ++r)
                if (after[c][r].type == 'K' && after[c][r].white == white &&
                    Attacked(after, c, r, !white))
                    return;
        moves.push_back({fc, fr, tc, tr});
    };
    for (int c = 0; c < 8; ++c) {
        for (int r = 0; r < 8; ++r) {
            const Piece& p = b[c][r];
            if (!p.type || p.white != white)
                continue;
            if (p.type == 'P') {
                const int up = white ? 1 : -1;
                if (Inside(c, r + up) && !b[c][r + up].type) {
                    consider(c, r, c, r + up);
                    if (r == (white ? 1 : 6) && !b[c][r + 2 * up].type)
                        consider(c, r, c, r + 2 * up);
                }
                for (int side : {-1, 1})
                    if (Inside(c + side, r + up) && b[c + side][r + up].type)
                        consider(c, r, c + side, r + up);
                continue;
            }
            if (p.type == 'N' || p.type == 'K') {
                static const int kKnight[8][2] = {{1, 2},   {2, 1},   {2, -1}, {1, -2},
                                                  {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
                static const int kKing[8][2] = {{1, 0},  {1, 1},   {0, 1},  {-1, 1},
                                                {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
                for (const auto& d : p.type == 'N' ? kKnight : kKing)
                    consider(c, r, c + d[0], r + d[1]);
                continue;
            }
            static const int kRays[8][2] = {{1, 0}, {0, 1},  {-1, 0}, {0, -1},
                                            {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
            for (int ray = 0; ray < 8; ++ray) {
                const bool diagonal = ray >= 4;
                if ((p.type == 'R' && diagonal) || (p.type == 'B' && !diagonal))
                    continue;
                for (int tc = c + kRays[ray][0], tr = r + kRays[ray][1]; Inside(tc, tr);
                     tc += kRays[ray][0], tr += kRays[ray][1]) {
                    consider(c, r, tc, tr);
                    if (b[tc][tr].type)
                        break;
                }
            }
        }
    }
    return moves;
}

bool Mated(const Board& b, bool white) {
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r)
            if (b[c][r].type == 'K' && b[c][r].white == white)
                return Attacked(b, c, r, !white) && LegalMoves(b, white).empty();
    return false;
}

std::string Cell(int c, int r) {
    return std::string(1, static_cast<char>('A' + c)) + static_cast<char>('1' + r);
}

// The squares where the black king may legally stand before White's move and is mated by
// D6-E7 there.
std::vector<std::string> MatingSquares() {
    std::vector<std::string> squares;
    for (int c = 0; c < 8; ++c) {
        for (int r = 0; r < 8; ++r) {
            Board b = PuzzleBoard();
            if (b[c][r].type)
                continue;
            b[c][r] = {'K', false};
            if (Attacked(b, c, r, true))
                continue;  // Black in check with White to move: no such position
            b[4][6] = b[3][5];
            b[3][5] = {};
            if (Mated(b, false))
                squares.push_back(Cell(c, r));
        }
    }
    return squares;
}

TEST(ChessRiddle, TheBishopsStepMatesTheHiddenKingOnD8AndNowhereElse) {
    EXPECT_EQ(std::string(ChessMinigame::WIN_PHRASE), "D6E7");
    EXPECT_EQ(MatingSquares(), std::vector<std::string>{"D8"});
}

TEST(ChessRiddle, WithTheKingOnD8TheBishopsStepIsTheOnlyMateInOne) {
    Board start = PuzzleBoard();
    start[3][7] = {'K', false};
    std::vector<std::string> mates;
    for (const Move& m : LegalMoves(start, true)) {
        Board after = start;
        after[m.tc][m.tr] = after[m.fc][m.fr];
        after[m.fc][m.fr] = {};
        if (Mated(after, false))
            mates.push_back(Cell(m.fc, m.fr) + Cell(m.tc, m.tr));
    }
    EXPECT_EQ(mates, std::vector<std::string>{"D6E7"});
}

}  // namespace
