#include "minigames/chess/ChessSolver.h"

#include <gtest/gtest.h>

#include "minigames/chess/ChessMinigame.h"

namespace {

using game::ChessSolver;

// `play` makes the move the puzzle's own win phrase spells: the phrase must read as the move.
TEST(ChessSolver, ReadsTheWinPhraseAsTheMoveToMake) {
    const auto move = ChessSolver::MoveOf(game::ChessMinigame::WIN_PHRASE);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->from, (game::ChessFigurePosition{3, 5}));  // D6
    EXPECT_EQ(move->to, (game::ChessFigurePosition{4, 6}));    // E7
    const auto corners = ChessSolver::MoveOf("A1H8");
    ASSERT_TRUE(corners);
    EXPECT_EQ(corners->from, (game::ChessFigurePosition{0, 0}));
    EXPECT_EQ(corners->to, (game::ChessFigurePosition{7, 7}));
}

TEST(ChessSolver, RefusesWhatSpellsNoMoveOnTheBoard) {
    for (const char* spelled : {"", "D6E", "D6E7F", "d6e7", "I1A1", "A0A1", "A1A9", "D6 7"})
        EXPECT_FALSE(ChessSolver::MoveOf(spelled)) << spelled;
}

}  // namespace
