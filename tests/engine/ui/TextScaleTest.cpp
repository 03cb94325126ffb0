#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Text.h"

namespace {

using uitest::UiTest;

class TextScaleTest : public UiTest {
protected:
    void TearDown() override {
        engine::Text::SetSizeScale(1.0f);
        UiTest::TearDown();
    }
    // The size the label's first run is drawn at.
    static int DrawnSize() {
        const engine::DrawList list = engine::DrawList::BuildAll();
        for (const engine::DrawCommand& command : list.commands)
            if (command.kind == engine::DrawCommand::Kind::Text)
                return command.font.size;
        return 0;
    }
};

// A text grows with the player's size as far as its rectangle holds it, never below its own
// size; what it measures (and so what a fitted rectangle gives it) is the grown size.
TEST_F(TextScaleTest, ATextGrowsAsFarAsItsRectangleHoldsIt) {
    struct Case {
        const char* name;
        float width, height;
        float scale;
        int drawnAtLeast, drawnAtMost;
    } cases[] = {
        {"room to grow: the full size", 700, 200, 1.6f, 48, 48},
        {"a tight box: the largest size that fits", 330, 44, 1.6f, 31, 42},
        {"too small already: its own size", 60, 20, 1.6f, 30, 30},
        {"no scale: its own size", 700, 200, 1.0f, 30, 30},
        {"out of range: at most 160 %", 700, 200, 3.0f, 48, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime::ResetForTests();
        SetUp();
        engine::Text::SetSizeScale(c.scale);
        auto* label = Box("Label", nullptr, {10, 10, c.width, c.height})
                          ->gameObject()
                          ->AddComponent<engine::Text>();
        label->text = "Skip the wait";
        label->fontSize = 30;
        label->horizontalOverflow = engine::Text::HorizontalWrapMode::Overflow;
        const int drawn = DrawnSize();
        EXPECT_GE(drawn, c.drawnAtLeast);
        EXPECT_LE(drawn, c.drawnAtMost);
        EXPECT_EQ(label->ScaledFontSize(), std::min(48, std::max(30, int(30 * c.scale + 0.5f))));
    }
}

TEST_F(TextScaleTest, AWrappedTextMeasuresTallerWhenItGrows) {
    auto* label =
        Box("Bubble", nullptr, {10, 10, 400, 100})->gameObject()->AddComponent<engine::Text>();
    label->text = "ok, walking to the exit. not running. not running";
    const float before = label->preferredHeight();
    const std::uint64_t signature = label->LayoutInputsSignature();
    engine::Text::SetSizeScale(1.6f);
    EXPECT_GT(label->preferredHeight(), before * 1.5f);
    EXPECT_NE(label->LayoutInputsSignature(), signature) << "the layout is rebuilt at once";
}

}  // namespace
