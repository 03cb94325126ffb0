#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"

namespace {

using engine::ContentSizeFitter;
using engine::LayoutElement;
using engine::LayoutRebuilder;
using engine::RectTransform;
using engine::Vec2;
using uitest::UiTest;

// Gives a child fixed preferred sizes, so expected results don't depend on fonts or images. A
// flexibleWidth of -1 means the child claims no share of the spare width.
LayoutElement* Sized(RectTransform* rt, float preferredWidth, float preferredHeight,
                     float flexibleWidth = -1) {
    auto* e = rt->gameObject()->AddComponent<LayoutElement>();
    e->preferredWidthValue = preferredWidth;
    e->preferredHeightValue = preferredHeight;
    e->flexibleWidthValue = flexibleWidth;
    return e;
}

TEST_F(UiTest, VerticalGroupWithFitterShrinkWrapsItsChildren) {
    RectTransform* panel =
        MakeRect("Panel", canvas, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -100}, {400, 10});
    auto* group = panel->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    group->padding = {10, 10, 20, 30};
    group->spacing = 5;
    group->childForceExpandHeight = false;
    auto* fitter = panel->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;

    RectTransform* a = MakeRect("A", panel->gameObject(), {}, {}, {0.5f, 0.5f}, {}, {1, 1});
    RectTransform* b = MakeRect("B", panel->gameObject(), {}, {}, {0.5f, 0.5f}, {}, {1, 1});
    RectTransform* hidden =
        MakeRect("Hidden", panel->gameObject(), {}, {}, {0.5f, 0.5f}, {}, {1, 1});
    Sized(a, 100, 40);
    Sized(b, 100, 60);
    Sized(hidden, 100, 500);
    hidden->gameObject()->SetActive(false);
    RectTransform* ignored =
        MakeRect("Ignored", panel->gameObject(), {}, {}, {0.5f, 0.5f}, {}, {7, 7});
    Sized(ignored, 100, 500)->ignoreLayout = true;

    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);

    EXPECT_FLOAT_EQ(panel->rect().height, 20 + 40 + 5 + 60 + 30);
    // The panel grew downwards from its top pivot; children stack from the top inset.
    EXPECT_FLOAT_EQ(a->WorldRect().yMax(), 1280 - 100 - 20);
    EXPECT_FLOAT_EQ(b->WorldRect().yMax(), 1280 - 100 - 20 - 40 - 5);
    // Widths forced to the inner width.
    EXPECT_FLOAT_EQ(a->rect().width, 380);
    EXPECT_FLOAT_EQ(a->WorldRect().xMin(), 360 - 200 + 10);
    EXPECT_EQ(ignored->rect().size(), (Vec2{7, 7}));
}

TEST_F(UiTest, HorizontalGroupSharesSpaceByFlexibleSizeAndAlignsTheRest) {
    RectTransform* row = Box("Row", nullptr, {0, 0, 600, 100});
    auto* group = row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    group->spacing = 10;
    // With forced expansion off, spare width goes to children by their flexible size, and Fixed,
    // which has none, stays at 100.
    group->childForceExpandWidth = false;
    group->childForceExpandHeight = false;
    RectTransform* fixed = MakeRect("Fixed", row->gameObject(), {}, {}, {0.5f, 0.5f}, {}, {1, 1});
    RectTransform* flex1 = MakeRect("Flex1", row->gameObject(), {}, {}, {0.5f, 0.5f}, {}, {1, 1});
    RectTransform* flex3 = MakeRect("Flex3", row->gameObject(), {}, {}, {0.5f, 0.5f}, {}, {1, 1});
    Sized(fixed, 100, 50);
    Sized(flex1, 50, 50, 1);
    Sized(flex3, 50, 50, 3);

    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    // 600 - 200 preferred - 20 spacing = 380 shared 1:3.
    EXPECT_FLOAT_EQ(fixed->rect().width, 100);
    EXPECT_FLOAT_EQ(flex1->rect().width, 50 + 95);
    EXPECT_FLOAT_EQ(flex3->rect().width, 50 + 285);
    // Fixed takes 0 to 100, Flex1 110 to 255 and Flex3 265 to 600, so the row is filled exactly.
    EXPECT_FLOAT_EQ(flex3->WorldRect().xMax(), 600);
    EXPECT_FLOAT_EQ(fixed->rect().height, 50);  // not stretched across the row

    // Without flexible space the children are aligned as a block.
    flex1->gameObject()->GetComponent<LayoutElement>()->flexibleWidthValue = -1;
    flex3->gameObject()->GetComponent<LayoutElement>()->flexibleWidthValue = -1;
    group->childAlignment = engine::TextAnchor::LowerRight;
    // The values above were assigned as plain fields, so the rebuild is requested by hand before
    // reading rectangles again.
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    EXPECT_FLOAT_EQ(flex3->WorldRect().xMax(), 600);
    // The block is 100 + 50 + 50 plus two gaps of 10, or 220 wide. Pushed to the right edge it
    // starts at 380, and LowerRight also puts the 50 high children on the row's bottom edge.
    EXPECT_FLOAT_EQ(fixed->WorldRect().xMin(), 600 - 220);
    EXPECT_FLOAT_EQ(fixed->WorldRect().yMin(), 0);
}

TEST_F(UiTest, NestedGroupsMeasureTextsAtTheirGivenWidth) {
    // A bubble: a vertical group with padding around a wrapping text, fitted to its content.
    RectTransform* bubble =
        MakeRect("Bubble", canvas, {0, 1}, {0, 1}, {0, 1}, {24, -200}, {300, 10});
    auto* group = bubble->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    group->padding = {18, 18, 14, 14};
    auto* fitter = bubble->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    RectTransform* textRect =
        MakeRect("Text", bubble->gameObject(), {}, {}, {0.5f, 0.5f}, {}, {1, 1});
    auto* text = textRect->gameObject()->AddComponent<engine::Text>();
    text->text = "A sentence long enough to wrap onto more than one line in this bubble.";

    // The frame's own pass lays out every active canvas.
    Tick();
    const float expected = engine::TextLayout::Build(text->text, text->Settings(264.0f)).height;
    EXPECT_GT(expected, 60.0f);
    EXPECT_FLOAT_EQ(textRect->rect().width, 264);
    EXPECT_FLOAT_EQ(bubble->rect().height, expected + 28);
}

}  // namespace
