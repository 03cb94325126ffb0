// The constellation as a player meets it in the chat: started from the node's panel, the figure
// drawn in strokes with the finger through the real input, a wrong star crossed on the way, the
// twinkle, the answer posted; a second run in the same visit starts from an empty sky.

#include <initializer_list>
#include <string>
#include <vector>

#include "QuestSceneFixture.h"
#include "engine/ui/RectTransform.h"
#include "minigames/constellation/ConstellationMinigame.h"
#include "minigames/constellation/Star.h"
#include "minigames/constellation/StarLink.h"

namespace {

using scenetest::QuestSceneTest;

class QuestSceneConstellationTest : public QuestSceneTest {
protected:
    game::ConstellationMinigame* Stars() {
        engine::GameObject* object =
            engine::GameObject::FindInScene(std::string(Q) + "/ConstellationMinigame");
        return object ? object->GetComponent<game::ConstellationMinigame>() : nullptr;
    }
    engine::Vec2 At(int star) {
        engine::Vec2 point;
        EXPECT_TRUE(player.CenterOf(Stars()->GetStar(star)->gameObject(), point));
        return point;
    }
    // The finger down on the first star, then along the others, without letting go. The drag
    // begins a little way out, still on the first star.
    void Touch(std::initializer_list<int> path) {
        engine::Vec2 from = At(*path.begin());
        player.PressAt(from);
        const engine::Vec2 begun = from + (At(*(path.begin() + 1)) - from).Normalized() * 12.0f;
        player.MovePointer(from, begun, 1);
        from = begun;
        for (const int* star = path.begin() + 1; star != path.end(); ++star) {
            const engine::Vec2 to = At(*star);
            player.MovePointer(from, to, 8);
            from = to;
        }
        finger = from;
    }
    void Lift() { player.Release(); }
    void Stroke(std::initializer_list<int> path) {
        Touch(path);
        Lift();
    }
    std::string Status() {
        return player.TextOf(std::string(Q) + "/ConstellationMinigame/DescriptionPanel/Status");
    }
    int LinesOnField() {
        int count = 0;
        for (engine::GameObject* child : Stars()->gameObject()->Find("DrawField")->children()) {
            count += child->name == "StarLink" && child->activeSelf() ? 1 : 0;
        }
        return count;
    }
    engine::Vec2 finger;
};

TEST_F(QuestSceneConstellationTest, TheSwanIsDrawnInStrokesPastAWrongStarAndASecondRunIsClean) {
    Launch("StarsPuzzle");
    StartPuzzle();
    game::ConstellationMinigame* stars = Stars();
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(Status(), "Lines left: 18");
    Shot("stars-start");

    // The tail's upper feather and on into the body, then over star 11, which 6 is not joined to.
    Touch({0, 1, 4, 5, 6});
    EXPECT_EQ(stars->Solution().DoneCount(), 4);
    EXPECT_EQ(Status(), "Lines left: 14");
    player.MovePointer(finger, At(11), 16);
    ASSERT_NE(stars->ActiveLink(), nullptr);
    EXPECT_EQ(stars->ActiveLink()->StartIndex, 6);
    EXPECT_EQ(stars->ActiveLink()->GetColor(), stars->WrongColor);
    EXPECT_EQ(stars->LastWrongIndex(), 11);
    Shot("stars-wrong");
    // Back to 6 and on to 7: the stroke goes on.
    player.MovePointer(At(11), At(6), 16);
    player.MovePointer(At(6), At(7), 8);
    EXPECT_EQ(stars->Solution().DoneCount(), 5);
    Lift();
    player.Frames(1);
    EXPECT_EQ(LinesOnField(), 5) << "the line left hanging at 7 goes with the finger";

    Stroke({2, 3, 4});
    Stroke({7, 8, 10, 9, 5});
    Stroke({9, 11, 12, 8});
    Stroke({16, 13, 14, 15});
    EXPECT_EQ(Status(), "Lines left: 1");
    Stroke({7, 13});
    EXPECT_EQ(Status(), "The constellation is complete!");
    EXPECT_TRUE(stars->IsBlocked());
    player.Advance(1.5);
    Shot("stars-win");
    EXPECT_FALSE(stars->IsComplete());
    ExpectAnswer("> A swan over the spit.");
    EXPECT_FALSE(stars->IsRunning());

    StartPuzzle();
    EXPECT_FALSE(stars->IsComplete());
    EXPECT_EQ(Status(), "Lines left: 18");
    EXPECT_EQ(stars->Solution().DoneCount(), 0);
    EXPECT_EQ(LinesOnField(), 0);
    EXPECT_FALSE(stars->IsBlocked());
    for (auto path : {std::initializer_list<int>{0, 1, 4, 3, 2},
                      {4, 5, 6, 7, 8, 10, 9, 5},
                      {9, 11, 12, 8},
                      {15, 14, 13, 16},
                      {13, 7}}) {
        Stroke(path);
    }
    EXPECT_EQ(LinesOnField(), 18);
    ExpectAnswer("> Again.");
    AdvanceUntilBubbles(answerAfter + 2);
    EXPECT_EQ(bubbles[answerAfter + 1].line, "Character: Done.");
}

// Left in the middle of the figure, the chat comes back to the start panel and the sky is empty
// again; a skip posts the answer.
TEST_F(QuestSceneConstellationTest, LeavingMidFigureOffersTheStartPanelAgainAndSkipPostsTheLine) {
    Launch("StarsPuzzle");
    StartPuzzle();
    Stroke({0, 1, 4, 3, 2});
    Touch({4, 5});
    player.PressKey(engine::Key::Escape);
    Answer(true);
    player.Frames(2);

    Relaunch();
    AdvanceUntilMode(game::Mode::WaitMinigame, 10.0);
    ASSERT_EQ(mode(), game::Mode::WaitMinigame);
    EXPECT_EQ(Chat(), (std::vector<std::string>{"Character: A star chart."}));
    StartPuzzle();
    EXPECT_EQ(Status(), "Lines left: 18");
    EXPECT_EQ(LinesOnField(), 0);
    Click("ConstellationMinigame/Header/SkipButton");
    Answer(true);
    ExpectAnswer("> A swan over the spit.");
}

}  // namespace
