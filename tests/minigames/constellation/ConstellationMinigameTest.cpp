// The constellation's rules: the pair test, the touch test, a line's shape and a star's
// twinkle as pure functions; then the stroke on the real panel, driven by its drag handlers.

#include "minigames/constellation/ConstellationMinigame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "ProcessState.h"
#include "app/GameApplication.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Files.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "minigames/constellation/ConstellationRules.h"
#include "minigames/constellation/Star.h"
#include "minigames/constellation/StarLink.h"
#include "scenes/ConstellationPanel.h"
#include "scenes/SceneKit.h"
#include "scenes/Theme.h"
#include "story/StringsProject.h"

namespace {

using engine::Vec2;
using game::ConstellationSolution;
namespace geometry = game::ConstellationGeometry;

// ---- Pure rules ------------------------------------------------------------------------------

TEST(ConstellationRules, PairTestTakesEitherOrderAndNeverADrawnLine) {
    ConstellationSolution solution;
    struct Case {
        int start;
        int end;
        int row;
    };
    for (const Case& c :
         {Case{0, 1, 0}, Case{1, 0, 0}, Case{8, 10, 9}, Case{10, 8, 9}, Case{16, 13, 17},
          Case{0, 2, -1}, Case{4, 4, -1}, Case{4, -1, -1}, Case{-1, 4, -1}}) {
        EXPECT_EQ(solution.GetSolutionIndex(c.start, c.end), c.row) << c.start << "-" << c.end;
    }
    solution.MarkDone(0);
    EXPECT_EQ(solution.GetSolutionIndex(0, 1), -1);
    EXPECT_EQ(solution.GetSolutionIndex(1, 0), -1) << "drawn one way, refused the other too";
    EXPECT_EQ(solution.GetSolutionIndex(1, 4), 2);
    EXPECT_EQ(solution.DoneCount(), 1);
    for (int row = 0; row < ConstellationSolution::LINES; ++row) {
        solution.MarkDone(row);
    }
    EXPECT_TRUE(solution.AllDone());
    solution.Reset();
    EXPECT_EQ(solution.DoneCount(), 0);
}

TEST(ConstellationRules, EveryStarTakesPartInTheFigure) {
    std::vector<int> lines(ConstellationSolution::STARS, 0);
    const ConstellationSolution solution;
    for (const ConstellationSolution::Row& row : solution.Rows()) {
        ++lines[static_cast<std::size_t>(row.First)];
        ++lines[static_cast<std::size_t>(row.Second)];
    }
    for (int star = 0; star < ConstellationSolution::STARS; ++star) {
        EXPECT_GT(lines[static_cast<std::size_t>(star)], 0) << star;
    }
}

TEST(ConstellationRules, TouchRectanglesHoldTheirLeftAndBottomEdgesAndTheLowerStarWins) {
    // Stars 1 and 2 overlap between x 110 and 130.
    const std::vector<Vec2> stars = {{0, 0}, {100, 100}, {140, 100}};
    const Vec2 size{60, 40};
    struct Case {
        Vec2 point;
        int star;
    };
    for (const Case& c : {Case{{0, 0}, 0}, Case{{-30, -20}, 0}, Case{{30, 0}, -1},
                          Case{{0, 20}, -1}, Case{{29.9f, 19.9f}, 0}, Case{{120, 100}, 1},
                          Case{{130, 110}, 2}, Case{{169, 100}, 2}, Case{{170, 100}, -1}}) {
        EXPECT_EQ(geometry::GetStarIndexInPoint(stars, size, c.point), c.star)
            << c.point.x << ", " << c.point.y;
    }
}

TEST(ConstellationRules, ALineTurnsCounterClockwiseFromTheRight) {
    struct Case {
        Vec2 end;
        float length;
        float angle;
    };
    for (const Case& c : {Case{{13, 10}, 3, 0}, Case{{10, 14}, 4, 90}, Case{{10, 5}, 5, -90},
                          Case{{4, 10}, 6, 180}, Case{{13, 13}, std::sqrt(18.0f), 45}}) {
        const geometry::LinkShape shape = geometry::LinkTo({10, 10}, c.end);
        EXPECT_NEAR(shape.length, c.length, 1e-4f);
        EXPECT_NEAR(shape.angle, c.angle, 1e-4f);
    }
}

TEST(ConstellationRules, ATwinkleSwellsToItsScaleAndBack) {
    EXPECT_FLOAT_EQ(geometry::BlinkScale(0.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(geometry::BlinkScale(0.25f, 2.0f), 1.5f);
    EXPECT_FLOAT_EQ(geometry::BlinkScale(0.5f, 2.0f), 2.0f);
    EXPECT_FLOAT_EQ(geometry::BlinkScale(0.75f, 2.0f), 1.5f);
    EXPECT_FLOAT_EQ(geometry::BlinkScale(1.0f, 2.0f), 1.0f);
}

// ---- The panel --------------------------------------------------------------------------------

class ConstellationMinigameTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetProcessState();
        savedAssets = engine::Files::AssetsDir();
        engine::Files::SetAssetsDir(std::string(CHATQUEST_SOURCE_DIR) + "/assets");
        game::GameApplication::Strings = game::StringsProject::Parse(R"({"Strings": {
            "3409": {"Languages": {"EN": "Lines left: ", "RU": "Осталось линий: "}},
            "3412": {"Languages": {"EN": "Complete!", "RU": "Готово!"}},
            "3961": {"Languages": {"EN": "Deneb", "RU": "Денеб"}},
            "3962": {"Languages": {"EN": "Albireo", "RU": "Альбирео"}}}})");
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* quest = game::scenekit::Fill(game::scenekit::Node(canvas, "Quest"));
        engine::GameObject* panel =
            game::scenekit::MakeConstellationPanel(quest, nullptr, game::Theme::AccentMain);
        stars = panel->GetComponent<game::ConstellationMinigame>();
        Step();
        stars->StarMinigame(7, "A swan");
        Step();
        Recorder()->ClearRecords();
    }
    void TearDown() override {
        testsupport::ResetProcessState();
        engine::Files::SetAssetsDir(savedAssets);
    }

    static void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            engine::Runtime::Instance().Tick(0.02);
        }
    }
    static engine::RecordingAudioBackend* Recorder() { return engine::AudioBackend::Recording(); }
    static int Plays(const char* clip) { return Recorder()->PlayCount(clip); }

    // A star's centre on the screen, as the pointer reaches it.
    Vec2 At(int star) const {
        engine::Canvas::UpdateAllLayouts();
        return stars->GetStar(star)->GetComponent<engine::RectTransform>()->WorldRect().center();
    }
    engine::PointerEventData Pointer(Vec2 position) const {
        engine::PointerEventData data;
        data.position = position;
        data.pressPosition = position;
        return data;
    }
    // Pressed at `press`; the drag begins once the pointer is past the threshold at `begun`.
    void Begin(Vec2 press, Vec2 begun) {
        engine::PointerEventData data = Pointer(begun);
        data.pressPosition = press;
        stars->OnBeginDrag(data);
    }
    void Begin(int star) {
        const Vec2 press = At(star) + Vec2{3, 4};
        Begin(press, press + Vec2{engine::EventSystem::kDragThreshold, 0});
    }
    int StarUnder(Vec2 position) const {
        return stars->GetStarIndexInPoint(stars->ConvertScreenPositionToLocalCoordinates(position));
    }
    void MoveTo(Vec2 position) {
        engine::PointerEventData data = Pointer(position);
        stars->OnDrag(data);
    }
    void MoveTo(int star) { MoveTo(At(star)); }
    void End(Vec2 position) {
        engine::PointerEventData data = Pointer(position);
        stars->OnEndDrag(data);
    }
    // A whole stroke through the stars, lifted on the last.
    void Stroke(std::initializer_list<int> path) {
        Begin(*path.begin());
        for (const int* star = path.begin() + 1; star != path.end(); ++star) {
            MoveTo(*star);
        }
        End(At(*(path.end() - 1)));
    }
    bool Done(int row) const {
        return stars->Solution().Rows()[static_cast<std::size_t>(row)].Done == 1;
    }
    std::string Status() const {
        return stars->gameObject()
            ->Find("DescriptionPanel/Status")
            ->GetComponent<engine::Text>()
            ->text;
    }
    // Lines on the field, the one being drawn included.
    int LinesOnField() const {
        int count = 0;
        for (engine::GameObject* child : stars->gameObject()->Find("DrawField")->children()) {
            count += child->name == "StarLink" && child->activeSelf() ? 1 : 0;
        }
        return count;
    }

    game::ConstellationMinigame* stars = nullptr;
    std::filesystem::path savedAssets;
};

TEST_F(ConstellationMinigameTest, PointerStarsAndLinesShareTheFieldsFrame) {
    for (int i = 0; i < game::ConstellationMinigame::STARS; ++i) {
        const Vec2 local = stars->ConvertScreenPositionToLocalCoordinates(At(i));
        const Vec2 anchored = stars->GetStar(i)->GetPosition();
        EXPECT_NEAR(local.x, anchored.x, 0.01f) << i;
        EXPECT_NEAR(local.y, anchored.y, 0.01f) << i;
        EXPECT_EQ(stars->GetStarIndexInPoint(local), i);
    }
    // A line drawn from star 0 starts on it and ends under the finger.
    Begin(0);
    const Vec2 finger = At(0) + Vec2{-150, 40};
    MoveTo(finger);
    game::StarLink* line = stars->ActiveLink();
    ASSERT_NE(line, nullptr);
    engine::Canvas::UpdateAllLayouts();
    const auto corners = line->GetComponent<engine::RectTransform>()->GetWorldCorners();
    const Vec2 start = (corners[0] + corners[1]) * 0.5f;
    const Vec2 end = (corners[2] + corners[3]) * 0.5f;
    EXPECT_NEAR(start.x, At(0).x, 0.05f);
    EXPECT_NEAR(start.y, At(0).y, 0.05f);
    EXPECT_NEAR(end.x, finger.x, 0.05f);
    EXPECT_NEAR(end.y, finger.y, 0.05f);
}

TEST_F(ConstellationMinigameTest, TheFiguresLinesPassClearOfEveryOtherStar) {
    for (const ConstellationSolution::Row& row : stars->Solution().Rows()) {
        const Vec2 a = stars->GetStar(row.First)->GetPosition();
        const Vec2 b = stars->GetStar(row.Second)->GetPosition();
        for (int k = 0; k <= 200; ++k) {
            const float t = static_cast<float>(k) / 200.0f;
            const int hit = stars->GetStarIndexInPoint(a + (b - a) * t);
            EXPECT_TRUE(hit == -1 || hit == row.First || hit == row.Second)
                << row.First << "-" << row.Second << " crosses star " << hit;
        }
    }
}

// A name tells which star it is only when that star is plainly the nearest to its words.
TEST_F(ConstellationMinigameTest, EachStarNameSitsByItsOwnStar) {
    engine::Canvas::UpdateAllLayouts();
    for (const auto& [name, own] :
         {std::pair{"DrawField/DenebName", 4}, std::pair{"DrawField/AlbireoName", 15}}) {
        auto* text = stars->gameObject()->Find(name)->GetComponent<engine::Text>();
        ASSERT_FALSE(text->text.empty()) << name;
        const engine::Rect box = text->GetComponent<engine::RectTransform>()->WorldRect();
        const float width = text->preferredWidth();
        float left = box.center().x - width / 2;
        if (text->alignment == engine::TextAnchor::MiddleLeft)
            left = box.xMin();
        else if (text->alignment == engine::TextAnchor::MiddleRight)
            left = box.xMax() - width;
        // From a star's centre to the nearest point of the words.
        auto distance = [&](int star) {
            const Vec2 c = At(star);
            const float dx = std::max({left - c.x, 0.0f, c.x - (left + width)});
            const float dy = std::max({box.yMin() - c.y, 0.0f, c.y - box.yMax()});
            return std::sqrt(dx * dx + dy * dy);
        };
        for (int star = 0; star < game::ConstellationMinigame::STARS; ++star) {
            if (star != own) {
                EXPECT_LT(2 * distance(own), distance(star)) << name << " nearer star " << star;
            }
        }
    }
}

TEST_F(ConstellationMinigameTest, OneStrokeCompletesLineAfterLineAndLeavesOneHanging) {
    EXPECT_EQ(Status(), "Lines left: 18");
    Begin(0);
    EXPECT_EQ(Plays("star_link"), 1) << "a stroke starts with the link sound";
    for (int star : {1, 4, 5, 6}) {
        MoveTo(At(star) + Vec2{-10, 12});
    }
    for (int row : {0, 2, 4, 5}) {
        EXPECT_TRUE(Done(row)) << row;
    }
    EXPECT_EQ(stars->Solution().DoneCount(), 4);
    EXPECT_EQ(Plays("star_link"), 5);
    EXPECT_EQ(Status(), "Lines left: 14");
    ASSERT_NE(stars->ActiveLink(), nullptr);
    EXPECT_EQ(stars->ActiveLink()->StartIndex, 6);
    EXPECT_FLOAT_EQ(stars->ActiveLink()->Length(), 0.0f);
    EXPECT_FLOAT_EQ(stars->ActiveLink()->Thickness(), game::StarLink::DRAWING_THICKNESS);
    ASSERT_EQ(stars->DrawnLinks().size(), 4u);
    for (const game::StarLink* drawn : stars->DrawnLinks()) {
        EXPECT_EQ(drawn->GetColor(), stars->CorrectColor);
        EXPECT_FLOAT_EQ(drawn->Thickness(), game::StarLink::DRAWN_THICKNESS);
    }
    // Let go on empty sky: the hanging line goes, the four stay.
    End(At(6) + Vec2{120, 0});
    Step();
    EXPECT_EQ(stars->ActiveLink(), nullptr);
    EXPECT_EQ(LinesOnField(), 4);
    EXPECT_FLOAT_EQ(stars->GetStar(6)->transform()->localScale.x, 1.0f);
}

TEST_F(ConstellationMinigameTest, AWrongStarColoursTheLineAndSoundsOncePerVisit) {
    Begin(0);
    // Resting on the start star: the wrong colour, no sound.
    MoveTo(At(0) + Vec2{5, 0});
    EXPECT_EQ(stars->ActiveLink()->GetColor(), stars->WrongColor);
    EXPECT_EQ(Plays("star_wrong"), 0);
    // Star 2 is no partner of 0: snapped to it, red, one sound however long the finger stays.
    for (Vec2 wobble : {Vec2{0, 0}, Vec2{6, -4}, Vec2{-8, 9}}) {
        MoveTo(At(2) + wobble);
    }
    EXPECT_EQ(stars->ActiveLink()->GetColor(), stars->WrongColor);
    EXPECT_EQ(stars->LastWrongIndex(), 2);
    EXPECT_EQ(Plays("star_wrong"), 1);
    EXPECT_NEAR(stars->ActiveLink()->Length(), std::hypot(At(2).x - At(0).x, At(2).y - At(0).y),
                0.05f);
    // Off to empty sky and back: a second sound.
    MoveTo(At(2) + Vec2{0, -60});
    EXPECT_EQ(stars->ActiveLink()->GetColor(), stars->NormalColor);
    MoveTo(At(2));
    EXPECT_EQ(Plays("star_wrong"), 2);
    // Lifted on the wrong star, nothing is drawn.
    End(At(2));
    EXPECT_EQ(stars->Solution().DoneCount(), 0);
    Step();
    EXPECT_EQ(LinesOnField(), 0);
}

TEST_F(ConstellationMinigameTest, ADrawnLineCountsAsAWrongStarInEitherDirection) {
    Stroke({1, 0});
    EXPECT_TRUE(Done(0)) << "1 to 0 draws row 0 as 0 to 1 does";
    for (auto [from, to] : {std::pair{0, 1}, std::pair{1, 0}}) {
        Begin(from);
        MoveTo(to);
        EXPECT_EQ(stars->ActiveLink()->StartIndex, from) << "no new line starts at " << to;
        EXPECT_EQ(stars->ActiveLink()->GetColor(), stars->WrongColor);
        End(At(to));
    }
    EXPECT_EQ(Plays("star_wrong"), 2);
    EXPECT_EQ(stars->Solution().DoneCount(), 1);
}

// A drag begins only past the threshold: the line belongs to the star that was pressed, not to
// whatever lies under the pointer by then (empty sky or a neighbour).
TEST_F(ConstellationMinigameTest, ALineStartsAtThePressedStarWhereverTheDragBegins) {
    const float past = engine::EventSystem::kDragThreshold + 1.0f;
    for (const Vec2 edge : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1}}) {
        const Vec2 press = At(0) + edge * 25.0f;
        const Vec2 begun = press + edge * past;
        ASSERT_EQ(StarUnder(press), 0);
        ASSERT_NE(StarUnder(begun), 0) << edge.x << "," << edge.y;
        Begin(press, begun);
        ASSERT_NE(stars->ActiveLink(), nullptr) << edge.x << "," << edge.y;
        EXPECT_EQ(stars->ActiveLink()->StartIndex, 0) << edge.x << "," << edge.y;
        End(begun);
    }
    // Pressed on empty sky just off a star, the drag that reaches the star draws nothing.
    const Vec2 sky = At(0) + Vec2{0, 40};
    ASSERT_EQ(StarUnder(sky), -1);
    ASSERT_EQ(StarUnder(sky - Vec2{0, past}), 0);
    Begin(sky, sky - Vec2{0, past});
    EXPECT_EQ(stars->ActiveLink(), nullptr);
}

TEST_F(ConstellationMinigameTest, AStrokeBegunOffTheStarsDrawsNothing) {
    engine::PointerEventData data = Pointer(At(0) + Vec2{0, 80});
    stars->OnBeginDrag(data);
    MoveTo(1);
    End(At(1));
    EXPECT_EQ(stars->ActiveLink(), nullptr);
    EXPECT_EQ(stars->Solution().DoneCount(), 0);
    EXPECT_EQ(Plays("star_link"), 0);
}

TEST_F(ConstellationMinigameTest, TheLastLineTwinklesThreeSecondsThenWins) {
    Stroke({0, 1, 4, 3, 2});
    EXPECT_EQ(Status(), "Lines left: 14");
    Stroke({4, 5, 6, 7, 8, 10, 9, 5});
    Stroke({9, 11, 12, 8});
    Stroke({7, 13, 14, 15});
    EXPECT_EQ(Status(), "Lines left: 1");
    EXPECT_FALSE(stars->IsBlocked());
    Begin(13);
    MoveTo(16);
    EXPECT_EQ(Status(), "Complete!");
    EXPECT_EQ(Plays("stars_twinkle"), 1);
    EXPECT_TRUE(stars->IsBlocked());
    EXPECT_EQ(stars->ActiveLink(), nullptr) << "nothing more hangs from the finger";
    End(At(16));
    for (int i = 0; i < game::ConstellationMinigame::STARS; ++i) {
        const game::Star* star = stars->GetStar(i);
        EXPECT_GE(star->BlinkDelay(), 0.5f);
        EXPECT_LE(star->BlinkDelay(), 3.0f);
        EXPECT_GE(star->MaxBlinkTime(), 0.3f);
        EXPECT_LE(star->MaxBlinkTime(), 1.5f);
        EXPECT_GE(star->MaxScale(), 1.0f);
        EXPECT_LE(star->MaxScale(), 2.5f);
    }
    // A new stroke is refused while the stars twinkle.
    Begin(0);
    EXPECT_EQ(stars->ActiveLink(), nullptr);
    Step(145);
    EXPECT_FALSE(stars->IsComplete()) << "2.9 s";
    Step(6);
    EXPECT_TRUE(stars->IsComplete()) << "3.02 s";
    EXPECT_TRUE(stars->IsRunning()) << "on screen until the quest hides it";
    // Each star ends its twinkle at its own size.
    Step(150);
    for (int i = 0; i < game::ConstellationMinigame::STARS; ++i) {
        EXPECT_FLOAT_EQ(stars->GetStar(i)->transform()->localScale.x, 1.0f) << i;
    }
}

TEST_F(ConstellationMinigameTest, ASecondRunStartsFromAnEmptySkyWithOneSetOfHandlers) {
    Stroke({0, 1, 4, 3, 2});
    stars->StarMinigame(8, "Again");
    Step();
    EXPECT_EQ(stars->Solution().DoneCount(), 0);
    EXPECT_EQ(LinesOnField(), 0);
    EXPECT_EQ(Status(), "Lines left: 18");
    EXPECT_EQ(stars->NodeID(), 8);
    EXPECT_EQ(stars->WinPhrase(), "Again");
    auto* hooks = stars->GetComponent<engine::EventTrigger>();
    EXPECT_EQ(hooks->onBeginDrag.ObserverCount(), 1u);
    EXPECT_EQ(hooks->onDrag.ObserverCount(), 1u);
    EXPECT_EQ(hooks->onEndDrag.ObserverCount(), 1u);
    // Through the hooks, as the event system calls them.
    Recorder()->ClearRecords();
    engine::PointerEventData data = Pointer(At(0));
    hooks->OnBeginDrag(data);
    data.position = At(1);
    hooks->OnDrag(data);
    hooks->OnEndDrag(data);
    Step();
    EXPECT_TRUE(Done(0));
    EXPECT_EQ(LinesOnField(), 1);
    EXPECT_EQ(Plays("star_link"), 2) << "the stroke's start and its one line";
}

}  // namespace
