// The chess puzzle as a player meets it: tapping pieces and highlighted cells through the real
// input, a wrong capture taken back after the shake, the winning move mating and posting "D6E7".

#include <string>

#include "QuestSceneFixture.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "fx/NegativeShakingEffect.h"
#include "minigames/chess/ChessMinigame.h"

namespace {

using scenetest::QuestSceneTest;

class QuestSceneChess : public QuestSceneTest {
protected:
    game::ChessMinigame* Chess() {
        engine::GameObject* object =
            engine::GameObject::FindInScene(std::string(Q) + "/ChessMinigame");
        return object ? object->GetComponent<game::ChessMinigame>() : nullptr;
    }
    // "d6": taps the piece there, as a player does.
    void TapPiece(const char* cell) {
        game::ChessFigure* piece = Chess()->FigureAt(cell[0] - 'a', cell[1] - '1');
        ASSERT_NE(piece, nullptr) << cell;
        ASSERT_TRUE(player.Click(piece->GetButton()->gameObject())) << player.lastError();
    }
    void TapHighlight(const char* cell) {
        game::ChessMinigame* chess = Chess();
        const float size = chess->CellSize();
        for (engine::Button* highlight : chess->PossibleMoves()) {
            const engine::Vec2 at =
                highlight->GetComponent<engine::RectTransform>()->anchoredPosition();
            if (static_cast<int>(at.x / size + 0.5f) == cell[0] - 'a' &&
                static_cast<int>(at.y / size + 0.5f) == cell[1] - '1') {
                ASSERT_TRUE(player.Click(highlight->gameObject())) << player.lastError();
                return;
            }
        }
        FAIL() << "no highlight on " << cell;
    }
};

TEST_F(QuestSceneChess, AWrongCaptureIsTakenBackAndTheBishopMates) {
    Launch("ChessPuzzle");
    StartPuzzle();
    game::ChessMinigame* chess = Chess();
    ASSERT_NE(chess, nullptr);
    Shot("chess-start");

    TapPiece("d6");
    EXPECT_EQ(chess->SpelledMove(), "D6  ");
    EXPECT_EQ(chess->PossibleMoves().size(), 7u) << "E7 F8 C7 B8 C5 B4 A3";
    Shot("chess-selected");
    TapPiece("d6");
    EXPECT_EQ(chess->SpelledMove(), "    ") << "a second tap deselects";
    EXPECT_TRUE(chess->PossibleMoves().empty());

    // The knight takes the pawn on B5... the wrong move: shaken, then both pieces go home.
    game::ChessFigure* pawn = chess->FigureAt(1, 4);
    TapPiece("d5");
    TapHighlight("b4");  // no: a quiet wrong move first
    EXPECT_TRUE(chess->IsBlocked());
    AdvanceUntil([&] { return !chess->IsBlocked(); }, 3.0);
    EXPECT_NE(chess->FigureAt(3, 4), nullptr) << "the knight is back on D5";
    EXPECT_EQ(chess->FigureAt(1, 3), nullptr);
    TapPiece("d5");
    TapHighlight("b6");
    player.Frames(4);
    EXPECT_TRUE(chess->IsBlocked());
    AdvanceUntil([&] { return !chess->IsBlocked(); }, 3.0);
    EXPECT_EQ(chess->FigureAt(1, 4), pawn);
    EXPECT_TRUE(pawn->gameObject()->activeSelf()) << "the captured pawn comes back";
    EXPECT_EQ(chess->SpelledMove(), "    ");

    TapPiece("d6");
    TapHighlight("e7");
    EXPECT_EQ(chess->SpelledMove(), "D6E7");
    player.Advance(0.9);
    Shot("chess-checkmate");
    AdvanceUntil([&] { return bubbles.size() > answerAfter; }, 10.0);
    ASSERT_GT(bubbles.size(), answerAfter);
    EXPECT_EQ(bubbles[answerAfter].line, "> D6E7.");

    // A second run in the same visit starts from the scheme again.
    StartPuzzle();
    EXPECT_NE(Chess()->FigureAt(3, 5), nullptr) << "the bishop is on D6 again";
    EXPECT_EQ(Chess()->FigureAt(4, 6), nullptr);
    EXPECT_EQ(Chess()->SpelledMove(), "    ");
}

TEST_F(QuestSceneChess, LeavingMidPuzzleOffersTheStartPanelAgain) {
    Launch("ChessPuzzle");
    StartPuzzle();
    TapPiece("d6");
    player.PressKey(engine::Key::Escape);  // the puzzle covers the chat's exit button
    Answer(true);
    player.Frames(2);
    Relaunch();
    AdvanceUntilMode(game::Mode::WaitMinigame, 10.0);
    ASSERT_EQ(mode(), game::Mode::WaitMinigame);
    EXPECT_EQ(Chat(), (std::vector<std::string>{"Character: A position."}));
    StartPuzzle();
    EXPECT_EQ(Chess()->Selected(), nullptr) << "a clean board";
    EXPECT_EQ(Chess()->SpelledMove(), "    ");
}

}  // namespace
