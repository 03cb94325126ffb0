// The letter grid's own rules on the real panel: where the keyword may lie, the stencil built
// for its length, and when a stencil resting on a row is judged.

#include "minigames/sherlock/SherlockMinigame.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ProcessState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "fx/NegativeShakingEffect.h"
#include "fx/ShootUpEffect.h"
#include "minigames/sherlock/SherlockStencil.h"
#include "scenes/SceneKit.h"
#include "scenes/SherlockPanel.h"
#include "scenes/Theme.h"

namespace {

using State = game::SherlockMinigame::MinigameState;
using engine::Vec2;

class SherlockMinigameTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetProcessState();
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* quest = game::scenekit::Fill(game::scenekit::Node(canvas, "Quest"));
        engine::GameObject* panel =
            game::scenekit::MakeSherlockPanel(quest, nullptr, game::Theme::AccentMain);
        grid = panel->GetComponent<game::SherlockMinigame>();
        stencil = panel->Find("CentralPanel/LettersFilter")->GetComponent<game::SherlockStencil>();
        Step();
    }
    void TearDown() override { testsupport::ResetProcessState(); }

    // One fixed step per frame.
    static void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            engine::Runtime::Instance().Tick(0.02);
        }
    }
    void Start(const std::string& word, unsigned seed = 1) {
        engine::Device::Random().seed(seed);
        grid->StarForWord(word, "A riddle.", 7);
        Step();
    }
    std::u16string Row(int column, int row, std::size_t length) const {
        std::u16string letters;
        for (std::size_t i = 0; i < length; ++i) {
            letters.push_back(grid->LetterAt(column + static_cast<int>(i), row)->GetChar());
        }
        return letters;
    }
    // The keyword's first cell: the first place in the field that spells it.
    bool FindKeyword(int& column, int& row) const {
        const std::size_t n = grid->KeyWord().size();
        for (row = 0; row < 10; ++row) {
            for (column = 0; column + static_cast<int>(n) <= 10; ++column) {
                if (Row(column, row, n) == grid->KeyWord()) {
                    return true;
                }
            }
        }
        return false;
    }
    // A row other than the keyword's whose letters do not spell it.
    int WrongRow(int column, int keywordRow) const {
        const int row = keywordRow == 0 ? 1 : keywordRow - 1;
        EXPECT_NE(Row(column, row, grid->KeyWord().size()), grid->KeyWord());
        return row;
    }
    void MoveTo(int column, int row) {
        stencil->MoveFirstHoleTo(Vec2{grid->RealSize().x * static_cast<float>(column),
                                      grid->RealSize().y * static_cast<float>(row)});
    }
    std::u16string Slots() const {
        std::u16string shown;
        for (const game::MinigameLetterHolder& holder : grid->KeywordLetters()) {
            shown.push_back(holder.Letter->GetChar());
        }
        return shown;
    }
    game::NegativeShakingEffect* Shake() const {
        return grid->gameObject()->GetComponentInChildren<game::NegativeShakingEffect>(true);
    }

    game::SherlockMinigame* grid = nullptr;
    game::SherlockStencil* stencil = nullptr;
};

TEST_F(SherlockMinigameTest, KeywordStartsLeaveTheLastColumnsAndTheTopRowFree) {
    struct Case {
        std::string word;
        int lastColumn;  // the highest start column the draw may give
    };
    for (const Case& c : {Case{"LOUPE", 3}, Case{"Аптекарь", 0}, Case{"WATSONIAN", 0}}) {
        SCOPED_TRACE(c.word);
        std::set<int> columns;
        std::set<int> rows;
        for (unsigned seed = 1; seed <= 200; ++seed) {
            Start(c.word, seed);
            int column = 0;
            int row = 0;
            ASSERT_TRUE(FindKeyword(column, row));
            columns.insert(column);
            rows.insert(row);
        }
        EXPECT_EQ(*columns.begin(), 0);
        EXPECT_EQ(*columns.rbegin(), c.lastColumn);
        EXPECT_EQ(static_cast<int>(columns.size()), c.lastColumn + 1);
        EXPECT_EQ(*rows.begin(), 0);
        EXPECT_EQ(*rows.rbegin(), 8) << "never in the top row";
    }
    EXPECT_EQ(grid->KeyWord(), u"WATSONIAN");
    EXPECT_EQ(grid->WinPhrase(), "WATSONIAN");
    Start("Loupe");
    EXPECT_EQ(grid->KeyWord(), u"LOUPE");
    EXPECT_EQ(grid->WinPhrase(), "Loupe") << "the phrase keeps its case";
}

TEST_F(SherlockMinigameTest, StencilHasOneHolePerLetterAndAnEvenWordShiftsItHalfAHole) {
    const Vec2 home = grid->StencilContainer()->anchoredPosition();
    struct Case {
        std::string word;
        float firstHole;  // in hole widths
        float shift;      // of the container, in hole widths
    };
    for (const Case& c : {Case{"CLUE", -1.5f, -0.5f}, Case{"LOUPE", -2.0f, 0.0f},
                          Case{"AB", -0.5f, -0.5f}, Case{"WATSONIAN", -4.0f, 0.0f}}) {
        SCOPED_TRACE(c.word);
        Start(c.word);  // a second run starts from the stencil's home, not from the last shift
        const auto& holes = grid->LetterPlaces();
        ASSERT_EQ(holes.size(), c.word.size());
        const float e = holes[0]->size().x;
        for (std::size_t i = 0; i < holes.size(); ++i) {
            EXPECT_FLOAT_EQ(holes[i]->anchoredPosition().x,
                            (c.firstHole + static_cast<float>(i)) * e);
            EXPECT_FLOAT_EQ(holes[i]->anchoredPosition().y, 0.0f);
        }
        EXPECT_FLOAT_EQ(grid->StencilContainer()->anchoredPosition().x, home.x + c.shift * e);
        // The window between the frame parts: n cells wide and one high, less the margins.
        engine::GameObject* container = grid->StencilContainer()->gameObject();
        auto size = [&](const char* part) {
            return container->Find(part)->GetComponent<engine::RectTransform>()->size();
        };
        const Vec2 whole = grid->StencilContainer()->size();
        const float n = static_cast<float>(c.word.size());
        EXPECT_FLOAT_EQ(whole.x - size("Left").x - size("Right").x, e * n - 4.0f);
        EXPECT_FLOAT_EQ(whole.y - size("Top").y - size("Bottom").y, e - 4.0f);
        EXPECT_FLOAT_EQ(size("Left").y, e - 4.0f) << "the sides fill the window's band alone";
    }
    EXPECT_EQ(grid->KeywordLetters().size(), 9u);
    EXPECT_EQ(grid->gameObject()->Find("CentralPanel/LettersField")->children().size(), 100u)
        << "the old fields went";
}

TEST_F(SherlockMinigameTest, RestingOnTheKeywordRowForOneSecondWins) {
    Start("LOUPE");
    EXPECT_EQ(grid->State(), State::Starting);
    EXPECT_EQ(Slots(), u"     ") << "the slots start empty";
    int column = 0;
    int row = 0;
    ASSERT_TRUE(FindKeyword(column, row));
    MoveTo(column, row);
    Step();
    EXPECT_EQ(grid->State(), State::Searching);
    EXPECT_EQ(Slots(), u"LOUPE");
    Step(49);
    EXPECT_EQ(grid->State(), State::Detecting) << "49 steps of rest are less than a second";
    Step(2);
    EXPECT_EQ(grid->State(), State::Completing);
    EXPECT_TRUE(grid->gameObject()->GetComponentInChildren<game::ShootUpEffect>()->IsRunning());
    EXPECT_FALSE(grid->IsComplete()) << "won only when the pop has ended";
    Step(200);
    EXPECT_TRUE(grid->IsComplete());

    // A second run in the same visit starts clean.
    Start("CLUE", 5);
    EXPECT_FALSE(grid->IsComplete());
    EXPECT_EQ(grid->State(), State::Starting);
    EXPECT_EQ(Slots(), u"    ");
}

TEST_F(SherlockMinigameTest, BetweenRowsNothingIsJudgedAndAWrongRowWaitsForAMove) {
    Start("LOUPE");
    int column = 0;
    int row = 0;
    ASSERT_TRUE(FindKeyword(column, row));
    // Half a row off: never on a row, however long it rests.
    stencil->MoveFirstHoleTo({grid->RealSize().x * static_cast<float>(column),
                              grid->RealSize().y * (static_cast<float>(row) + 0.5f)});
    Step(300);
    EXPECT_EQ(grid->State(), State::Searching);
    EXPECT_EQ(Slots(), u"     ");

    const int wrong = WrongRow(column, row);
    MoveTo(column, wrong);
    Step(52);
    EXPECT_EQ(grid->State(), State::Failing);
    EXPECT_TRUE(Shake()->IsRunning());
    EXPECT_EQ(Slots(), Row(column, wrong, 5));
    Step(40);
    EXPECT_EQ(grid->State(), State::Starting);
    Step(300);
    EXPECT_EQ(grid->State(), State::Starting) << "resting where it failed judges nothing";

    // Away and back to the same row: judged again, a second after it stopped.
    MoveTo(column + 1, wrong);
    Step(10);
    MoveTo(column, wrong);
    Step(50);
    EXPECT_EQ(grid->State(), State::Detecting);
    Step(2);
    EXPECT_EQ(grid->State(), State::Failing);
    Step(40);
    MoveTo(column, row);
    Step(52);
    EXPECT_EQ(grid->State(), State::Completing);
}

TEST(SherlockNearestCellTest, ClampsThenRoundsHalvesToEven) {
    struct Case {
        float cells;
        int nearest;
    };
    for (const Case& c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{0.5f, 0}, Case{3.4f, 3}, Case{3.6f, 4},
                          Case{-3.0f, 0}, Case{9.5f, 9}, Case{42.0f, 9}}) {
        EXPECT_EQ(game::SherlockMinigame::NearestCell(c.cells, 10), c.nearest) << c.cells;
    }
}

TEST_F(SherlockMinigameTest, StencilControlKeepsEveryHoleOverTheField) {
    Start("LOUPE");
    stencil->MoveFirstHoleTo({-500.0f, 5000.0f});
    EXPECT_FLOAT_EQ(grid->FirstHoleOffset().x, 0.0f);
    EXPECT_FLOAT_EQ(grid->FirstHoleOffset().y, grid->RealSize().y * 9.0f);
    stencil->MoveFirstHoleTo({5000.0f, -500.0f});
    EXPECT_FLOAT_EQ(grid->FirstHoleOffset().x, grid->RealSize().x * 5.0f)
        << "the fifth hole on the last column";
    EXPECT_FLOAT_EQ(grid->FirstHoleOffset().y, 0.0f);
}

}  // namespace
