// The letter grid as a player meets it in the chat: started from the node's panel, the stencil
// dragged with the finger over the field, a wrong row shaking, the keyword's row posting it.

#include <string>
#include <vector>

#include "QuestSceneFixture.h"
#include "engine/ui/RectTransform.h"
#include "fx/ShootUpEffect.h"
#include "minigames/sherlock/SherlockMinigame.h"

namespace {

using scenetest::QuestSceneTest;
using State = game::SherlockMinigame::MinigameState;

class QuestSceneSherlockTest : public QuestSceneTest {
protected:
    game::SherlockMinigame* Grid() {
        engine::GameObject* object =
            engine::GameObject::FindInScene(std::string(Q) + "/SherlockMinigame");
        return object ? object->GetComponent<game::SherlockMinigame>() : nullptr;
    }
    // Where the keyword starts, read off the field as a player reads it.
    void FindKeyword(int& column, int& row) {
        game::SherlockMinigame* grid = Grid();
        const std::u16string& word = grid->KeyWord();
        for (row = 0; row < grid->Height; ++row) {
            for (column = 0; column + static_cast<int>(word.size()) <= grid->Width; ++column) {
                std::u16string letters;
                for (std::size_t i = 0; i < word.size(); ++i) {
                    letters.push_back(grid->LetterAt(column + static_cast<int>(i), row)->GetChar());
                }
                if (letters == word) {
                    return;
                }
            }
        }
        FAIL() << "the keyword is nowhere in the field";
    }
    // A finger on the first hole, dragged so that it lands `off` pixels from the cell's centre.
    void DragTo(int column, int row, engine::Vec2 off = {}) {
        game::SherlockMinigame* grid = Grid();
        engine::Vec2 from;
        ASSERT_TRUE(player.CenterOf(grid->LetterPlaces().front()->gameObject(), from));
        const engine::Vec2 to = from + (grid->CellPosition(column, row) - from) + off;
        player.Drag(from, to, 12);
    }
    std::u16string Slots() {
        std::u16string shown;
        for (const game::MinigameLetterHolder& holder : Grid()->KeywordLetters()) {
            shown.push_back(holder.Letter->GetChar());
        }
        return shown;
    }
};

TEST_F(QuestSceneSherlockTest, DraggedToAWrongRowShakesThenTheKeywordRowWinsAndASecondRunIsClean) {
    Launch("GridPuzzle");
    StartPuzzle();
    game::SherlockMinigame* grid = Grid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(player.TextOf(std::string(Q) + "/SherlockMinigame/CentralPanel/Description"),
              "Find the detective's glass.");
    EXPECT_EQ(grid->KeyWord(), u"LOUPE");
    EXPECT_EQ(grid->LetterPlaces().size(), 5u);
    Shot("grid-start");

    int column = 0;
    int row = 0;
    FindKeyword(column, row);
    const int wrong = row == 0 ? 1 : row - 1;
    // Let go a little off the cell: the stencil glides onto it and is judged a second later.
    DragTo(column, wrong, {9, -8});
    AdvanceUntil([&] { return grid->State() == State::Detecting; }, 1.0);
    const engine::Vec2 offset = grid->FirstHoleOffset();
    EXPECT_NEAR(offset.x, grid->RealSize().x * static_cast<float>(column), 0.01f);
    EXPECT_NEAR(offset.y, grid->RealSize().y * static_cast<float>(wrong), 0.01f);
    Shot("grid-over-row");
    AdvanceUntil([&] { return grid->State() == State::Failing; }, 1.5);
    EXPECT_EQ(grid->State(), State::Failing);
    player.Frames(8);
    Shot("grid-wrong");
    AdvanceUntil([&] { return grid->State() == State::Starting; }, 2.0);
    player.Advance(3.0);
    EXPECT_EQ(grid->State(), State::Starting) << "no second judgement without a move";

    // Dragged far past the field's edge, the holes stay over it.
    DragTo(column, wrong, {-2000, 0});
    player.Advance(0.5);
    EXPECT_NEAR(grid->FirstHoleOffset().x, 0.0f, 0.01f);

    DragTo(column, row);
    EXPECT_EQ(Slots(), u"LOUPE");
    AdvanceUntil([&] { return grid->State() == State::Completing; }, 1.5);
    EXPECT_TRUE(grid->gameObject()->GetComponentInChildren<game::ShootUpEffect>()->IsRunning());
    player.Frames(20);
    Shot("grid-win");
    ExpectAnswer("> Loupe.");
    EXPECT_FALSE(grid->IsRunning());

    StartPuzzle();
    EXPECT_EQ(grid->KeyWord(), u"CLUE");
    EXPECT_FALSE(grid->IsComplete());
    EXPECT_EQ(grid->State(), State::Starting);
    EXPECT_EQ(Slots(), u"    ");
    FindKeyword(column, row);
    DragTo(column, row);
    ExpectAnswer("> CLUE.");
    AdvanceUntilBubbles(answerAfter + 2);
    EXPECT_EQ(bubbles[answerAfter + 1].line, "Character: Done.");
}

// Left in the middle of the grid, the chat comes back to the start panel and the grid is played
// from its start.
TEST_F(QuestSceneSherlockTest, LeavingMidPuzzleOffersTheStartPanelAgain) {
    Launch("GridPuzzle");
    StartPuzzle();
    int column = 0;
    int row = 0;
    FindKeyword(column, row);
    DragTo(column, row == 0 ? 1 : row - 1);
    player.PressKey(engine::Key::Escape);
    Answer(true);
    player.Frames(2);

    Relaunch();
    AdvanceUntilMode(game::Mode::WaitMinigame, 10.0);
    EXPECT_EQ(mode(), game::Mode::WaitMinigame);
    EXPECT_EQ(Chat(), (std::vector<std::string>{"Character: A page of letters."}));
    StartPuzzle();
    EXPECT_EQ(Grid()->State(), State::Starting);
    EXPECT_EQ(Slots(), u"     ");
    FindKeyword(column, row);
    DragTo(column, row);
    ExpectAnswer("> Loupe.");
}

TEST_F(QuestSceneSherlockTest, SkipAsksFirstAndPostsTheKeyword) {
    Launch("GridPuzzle");
    StartPuzzle();
    Click("SherlockMinigame/Header/SkipButton");
    Answer(true);
    ExpectAnswer("> Loupe.");
}

}  // namespace
