#include <gtest/gtest.h>

#include "CaseName.h"
#include "UiTestSupport.h"
#include "engine/ui/RectTransformUtility.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vec2;
using uitest::UiTest;

// The tolerance absorbs float rounding: near 1000 neighbouring floats are about 0.00006 apart, so
// chained sums can miss by a few steps.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// The cases are filled by position, so the order of the fields here must match the order of the
// braces in the list below.
struct PlacementCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect expected;  // world rect inside a 400 x 200 parent whose lower-left corner is (100, 300)
};

class RectPlacement : public UiTest, public ::testing::WithParamInterface<PlacementCase> {};

// On an axis where both anchors agree, the lower edge is anchor point + position - pivot * size.
// For BottomRightPivot the anchor is (500, 300), the pivot lands on (490, 310), and x is 490 - 60
// = 430.
TEST_P(RectPlacement, WorldRectFollowsAnchorsPivotAndPosition) {
    const PlacementCase& c = GetParam();
    RectTransform* parent = Box("Parent", nullptr, {100, 300, 400, 200});
    RectTransform* rt = MakeRect("Child", parent->gameObject(), c.anchorMin, c.anchorMax, c.pivot,
                                 c.position, c.sizeDelta);
    ExpectRect(rt->WorldRect(), c.expected);
    EXPECT_EQ(rt->anchoredPosition(), c.position);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RectPlacement,
    ::testing::Values(
        PlacementCase{"CentredBox",
                      {0.5f, 0.5f},
                      {0.5f, 0.5f},
                      {0.5f, 0.5f},
                      {0, 0},
                      {50, 20},
                      {275, 390, 50, 20}},
        PlacementCase{
            "TopLeftPivotDownward", {0, 1}, {0, 1}, {0, 1}, {10, -5}, {30, 40}, {110, 455, 30, 40}},
        PlacementCase{
            "BottomRightPivot", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {60, 30}, {430, 310, 60, 30}},
        PlacementCase{"StretchWithInsets",
                      {0, 0},
                      {1, 1},
                      {0.5f, 0.5f},
                      {0, 0},
                      {-20, -40},
                      {110, 320, 380, 160}},
        PlacementCase{
            "TopStretchBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 50}, {100, 450, 400, 50}}),
    testing_names::ByName());

TEST_F(UiTest, ChildrenKeepTheirAnchoredPlaceWhenTheParentResizes) {
    // Like a chat's content: pivot at the bottom, children hang from the top edge.
    RectTransform* content =
        MakeRect("Content", canvas, {0, 1}, {1, 1}, {0.5f, 0}, {0, -300}, {0, 100});
    RectTransform* top =
        MakeRect("Top", content->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 40});
    RectTransform* fill =
        MakeRect("Fill", content->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});

    content->SetSizeDelta({0, 500});

    EXPECT_EQ(top->anchoredPosition(), (Vec2{0, -5}));
    ExpectRect(content->WorldRect(), {0, 980, 720, 500});
    ExpectRect(top->WorldRect(), {0, 1435, 720, 40});
    ExpectRect(fill->WorldRect(), {0, 980, 720, 500});
    // The core Transform sees the new placement without any UI call on the child.
    EXPECT_NEAR(top->transform()->Position().y, 1475.0f, 1e-3f);
}

TEST_F(UiTest, DirectTransformWritesBecomeTheAnchoredPosition) {
    RectTransform* parent = Box("Parent", nullptr, {100, 100, 200, 200});
    RectTransform* rt =
        MakeRect("Child", parent->gameObject(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {10, 10}, {20, 20});
    rt->transform()->localPosition.x += 15.0f;
    EXPECT_EQ(rt->anchoredPosition(), (Vec2{25, 10}));
    rt->transform()->SetPosition({300, 300, 0});
    ExpectRect(rt->WorldRect(), {290, 290, 20, 20});
}

TEST_F(UiTest, InsetFromEdgeSizeWithAnchorsAndOffsets) {
    RectTransform* parent = Box("Parent", nullptr, {0, 0, 300, 200});
    RectTransform* rt = MakeRect("Child", parent->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                 {0.5f, 0.5f}, {}, {10, 10});
    rt->SetInsetAndSizeFromParentEdge(engine::Edge::Top, 20, 50);
    rt->SetInsetAndSizeFromParentEdge(engine::Edge::Left, 30, 100);
    ExpectRect(rt->WorldRect(), {30, 130, 100, 50});

    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsetMin({10, 10});
    rt->SetOffsetMax({-10, -10});
    ExpectRect(rt->WorldRect(), {10, 10, 280, 180});
    rt->SetSizeWithCurrentAnchors(engine::Axis::Vertical, 100);
    EXPECT_NEAR(rt->rect().height, 100.0f, 1e-3f);
}

TEST_F(UiTest, ScaleAndRotationTurnAboutThePivot) {
    RectTransform* rt = Box("Line", nullptr, {100, 100, 100, 10});
    rt->SetPivot({0, 0.5f});
    // Puts the new pivot, the middle of the left edge, at (100, 100), so the turn and the scaling
    // below have a known fixed point.
    rt->SetAnchoredPosition({100, 100});
    rt->transform()->localRotationZ = 90.0f;
    // The quarter turn sends the length up along y from 100 to 200 and spreads the thickness of 10
    // evenly around x 100.
    ExpectRect(rt->WorldRect(), {95, 100, 10, 100});

    rt->transform()->localRotationZ = 0.0f;
    rt->transform()->localScale = {2, 2, 1};
    Vec2 local;
    // Undoing the scale of 2 about the pivot gives (60 / 2, 4 / 2). The doubled length ends at x
    // 300, which the two containment checks bracket.
    ASSERT_TRUE(engine::ScreenPointToLocalPoint(rt, {160, 104}, &local));
    EXPECT_NEAR(local.x, 30.0f, 1e-3f);
    EXPECT_NEAR(local.y, 2.0f, 1e-3f);
    EXPECT_TRUE(engine::RectTransformUtility::RectangleContainsScreenPoint(rt, {299, 100}));
    EXPECT_FALSE(engine::RectTransformUtility::RectangleContainsScreenPoint(rt, {301, 100}));

    rt->transform()->localScale = {0, 0, 1};
    // A zero scale can't be undone, so the conversion reports failure.
    EXPECT_FALSE(engine::ScreenPointToLocalPoint(rt, {160, 104}, &local));
}

TEST_F(UiTest, CopiesKeepTheirAnchoredPlacementUnderANewParent) {
    RectTransform* small = Box("Small", nullptr, {0, 0, 100, 100});
    RectTransform* large = Box("Large", nullptr, {0, 0, 600, 400});
    RectTransform* item =
        MakeRect("Item", small->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-20, 30});
    engine::RectTransform* copy = engine::Instantiate(item, large->gameObject());
    EXPECT_EQ(copy->anchoredPosition(), (Vec2{0, -10}));
    ExpectRect(copy->WorldRect(), {10, 360, 580, 30});
}

TEST_F(UiTest, ScreenToCanvasLetterboxesTheReferenceCanvas) {
    using engine::Canvas;
    Canvas::SetScreenSize({450, 800});
    EXPECT_FLOAT_EQ(Canvas::ScaleFactor(), 0.625f);
    // Window y runs downwards and canvas y upwards, so the window's bottom-left corner is the
    // canvas origin.
    EXPECT_EQ(Canvas::ScreenToCanvas({0, 800}), (Vec2{0, 0}));
    EXPECT_EQ(Canvas::ScreenToCanvas({225, 400}), (Vec2{360, 640}));

    // A landscape window: bars left and right.
    Canvas::SetScreenSize({1280, 720});
    Rect view = Canvas::ViewportInWindow();
    // The height limits the scale: 720 / 1280 = 0.5625, which makes the view 720 * 0.5625 = 405
    // wide with equal bars beside it.
    EXPECT_NEAR(view.x, (1280 - 405) / 2.0f, 1e-3f);
    EXPECT_NEAR(view.width, 405.0f, 1e-3f);
    Vec2 p = Canvas::ScreenToCanvas(Canvas::CanvasToScreen({123, 456}));
    EXPECT_NEAR(p.x, 123.0f, 1e-3f);
    EXPECT_NEAR(p.y, 456.0f, 1e-3f);
    // The screen size is static state on Canvas, so it is put back to the fixture's size.
    Canvas::SetScreenSize({720, 1280});
}

TEST_F(UiTest, ATallWindowMakesTheCanvasTallerUpToNineByTwentyOne) {
    using engine::Canvas;
    struct Case {
        Vec2 window;
        float height;   // the canvas's height for that window
        float barsTop;  // window pixels above the canvas
    };
    const Case cases[] = {
        {{390, 844}, 720.0f * 844 / 390, 0},                  // a tall phone: filled
        {{360, 640}, 1280, 0},                                // 9:16 as before
        {{300, 800}, 1680, (800 - 1680 * 300 / 720.0f) / 2},  // past 9:21: bars again
        {{800, 600}, 1280, 0},                                // wide: bars left and right
    };
    for (const Case& c : cases) {
        Canvas::SetScreenSize(c.window);
        EXPECT_NEAR(Canvas::Height(), c.height, 1e-2f) << c.window.x << "x" << c.window.y;
        EXPECT_NEAR(Canvas::ViewportInWindow().y, c.barsTop, 1e-2f);
        // The top of the canvas is its height; a point maps back to itself.
        EXPECT_NEAR(Canvas::ScreenToCanvas({c.window.x / 2, c.barsTop}).y, c.height, 1e-2f);
        Vec2 p = Canvas::ScreenToCanvas(Canvas::CanvasToScreen({123, 1400}));
        EXPECT_NEAR(p.y, 1400.0f, 1e-2f);
    }
    // The canvas's own rectangle follows, so that what is anchored to its top moves up.
    Canvas::SetScreenSize({390, 844});
    RectTransform* top = MakeRect("Top", canvas, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100});
    Canvas::UpdateAllLayouts();
    EXPECT_NEAR(top->WorldRect().yMax(), 720.0f * 844 / 390, 1e-2f);
    Canvas::SetScreenSize({720, 1280});
}

}  // namespace
