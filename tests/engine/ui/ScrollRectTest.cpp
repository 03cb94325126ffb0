#include <gtest/gtest.h>

#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

namespace {

using engine::RectTransform;
using engine::ScrollRect;
using engine::Vec2;
using uitest::UiTest;

// A chat-like scroll view: a 400 px viewport at y 200..600, content anchored to the viewport's
// top with its pivot at the bottom, so it grows upwards.
class UiScrollTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        RectTransform* root = Box("Chat", nullptr, {0, 200, 720, 400});
        root->gameObject()->AddComponent<engine::Image>();
        scroll = root->gameObject()->AddComponent<ScrollRect>();
        viewport = MakeRect("Viewport", root->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
        viewport->gameObject()->AddComponent<engine::RectMask2D>();
        content = MakeRect("Content", viewport->gameObject(), {0, 1}, {1, 1}, {0.5f, 0}, {0, 0},
                           {0, 1000});
        // The content starts with its bottom at the viewport's bottom.
        content->SetAnchoredPositionY(-400);
    }
    float ContentBottom() const { return content->WorldRect().yMin(); }

    ScrollRect* scroll = nullptr;
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(UiScrollTest, NormalizedPositionIsZeroAtTheBottomAndOneAtTheTop) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
    scroll->SetVerticalNormalizedPosition(1.0f);
    EXPECT_NEAR(content->WorldRect().yMax(), 600.0f, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(ContentBottom(), 200.0f - 300.0f, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4f);
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(ContentBottom(), 200.0f, 1e-3f);
}

TEST_F(UiScrollTest, ShortContentSitsAtTheBottomOfTheView) {
    content->SetSizeDelta({0, 100});
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(ContentBottom(), 200.0f, 1e-3f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
    // Pulled up, it springs back to the bottom.
    content->SetAnchoredPositionY(content->anchoredPosition().y + 150);
    for (int i = 0; i < 120; ++i) {
        Tick();
    }
    EXPECT_NEAR(ContentBottom(), 200.0f, 0.5f);
}

TEST_F(UiScrollTest, DragMovesTheContentAndInertiaCarriesItOnUntilStopped) {
    // A flick downwards reveals older content above. The drag takes over from where it began
    // (one step past the threshold), so the content never jumps.
    Drag({360, 500}, {360, 300}, 4);
    const float afterDrag = ContentBottom();
    // The bottom follows the 200 px drag less the 10 px threshold (to 10), within 60 px.
    EXPECT_GT(afterDrag, -50.0f);
    EXPECT_LT(afterDrag, 200.0f - 140.0f);
    EXPECT_LT(scroll->velocity().y, -100.0f) << "released while moving: the content glides on";
    Tick();
    EXPECT_LT(ContentBottom(), afterDrag);  // still gliding
    scroll->StopMovement();
    const float stopped = ContentBottom();
    for (int i = 0; i < 10; ++i) {
        Tick();
    }
    EXPECT_FLOAT_EQ(ContentBottom(), stopped);
    EXPECT_EQ(scroll->velocity(), (Vec2{0, 0}));
}

TEST_F(UiScrollTest, PullingPastTheEndResistsAndSpringsBack) {
    Press({360, 300});
    MoveTo({360, 350});
    MoveTo({360, 500});  // pulled up: the content is already at its bottom end
    EXPECT_GT(ContentBottom(), 200.0f + 20.0f);
    EXPECT_LT(ContentBottom(), 200.0f + 140.0f);  // rubber band: less than the pointer moved
    Release({360, 500});
    for (int i = 0; i < 120; ++i) {
        Tick();
    }
    EXPECT_NEAR(ContentBottom(), 200.0f, 0.5f);
}

TEST_F(UiScrollTest, AButtonInTheListStillLetsTheListScrollAndIsNotClicked) {
    RectTransform* item =
        MakeRect("Item", content->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 200});
    item->gameObject()->AddComponent<engine::Image>();
    auto* button = item->gameObject()->AddComponent<engine::Button>();
    int clicks = 0;
    engine::Subscription s = button->onClick.Subscribe([&] { ++clicks; });

    Drag({360, 450}, {360, 250}, 4);
    EXPECT_EQ(clicks, 0);
    EXPECT_LT(ContentBottom(), 100.0f);
    scroll->StopMovement();

    // The wheel (turned up) scrolls towards older content too, smoothly.
    scroll->SetVerticalNormalizedPosition(0.0f);
    engine::Input::FeedMousePosition(engine::Canvas::CanvasToScreen({360, 400}));
    engine::Input::FeedMouseWheel({0, 1});
    Tick();
    for (int i = 0; i < 120; ++i) {
        Tick();
    }
    EXPECT_NEAR(ContentBottom(), 200.0f - scroll->scrollSensitivity, 3.0f);

    Click({360, 250});
    EXPECT_EQ(clicks, 1);
}

}  // namespace

namespace {

// A copy's parts are its own, also a viewport that is the scroll view's own object (a list that
// scrolls within its own rectangle): the copy springs back inside itself, not the template.
TEST_F(UiScrollTest, ACopyUsesItsOwnPartsEvenWhenTheViewportIsItsOwnObject) {
    scroll->SetViewport(scroll->GetComponent<RectTransform>());
    ScrollRect* copy = engine::Instantiate(scroll, canvas);
    EXPECT_EQ(copy->viewport(), copy->GetComponent<RectTransform>());
    EXPECT_EQ(copy->content()->gameObject()->parent()->parent(), copy->gameObject());
}

}  // namespace
