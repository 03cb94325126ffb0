#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"

namespace {

using engine::FontKey;
using engine::Fonts;
using engine::FontStyle;
using engine::Text;
using engine::TextLayout;
using engine::TextSettings;
using uitest::UiTest;

const char* kParagraph =
    "The rain had not stopped for three days, and the city smelled of wet stone and old "
    "secrets. Somebody had left a note under my door.";
const char* kRussian =
    "Дождь не прекращался уже три дня, и город пах мокрым камнем и старыми тайнами.";

// The defaults have to agree with those of Text and TextSettings, since callers compare this width
// with text that was given no font, style or size.
float Measure(const char* text, FontStyle style = FontStyle::Normal, int size = 30) {
    return Fonts::Provider().MeasureWidth(FontKey{"DejaVuSans", style, size}, text);
}

class UiTextMeasureTest : public UiTest {
protected:
    Text* MakeLabel(const std::string& content, float width) {
        engine::RectTransform* rt = Box("Label", nullptr, {0, 0, width, 100});
        auto* label = rt->gameObject()->AddComponent<Text>();
        label->text = content;
        return label;
    }
};

TEST_F(UiTextMeasureTest, OneWordIsAsWideAsTheFontSaysAndOneLineHigh) {
    Text* label = MakeLabel("Hello", 400);
    const engine::FontMetrics m = Fonts::Provider().Metrics(FontKey{});
    // A provider that measured everything as zero would still pass the equality below; this rules
    // it out.
    EXPECT_GT(label->preferredWidth(), 40.0f);
    EXPECT_FLOAT_EQ(label->preferredWidth(), Measure("Hello"));
    EXPECT_FLOAT_EQ(label->preferredHeight(), m.lineSkip);
}

TEST_F(UiTextMeasureTest, AParagraphWrapsWithinTheWidthAndEveryLineIsDrawnAsMeasured) {
    // The second sample is Cyrillic, whose letters take two bytes each in UTF-8, so a wrap that
    // counted or cut bytes would show up here.
    for (const char* text : {kParagraph, kRussian}) {
        Text* label = MakeLabel(text, 360);
        TextSettings wrapped = label->Settings(360.0f);
        TextLayout layout = TextLayout::Build(text, wrapped);
        ASSERT_GE(layout.lines.size(), 3u) << text;
        for (const auto& line : layout.lines) {
            EXPECT_LE(line.width, 360.0f);
            // Stops the test before runs[0] is read from an empty line. Untagged text has one
            // style, so a line's first run holds all of it.
            ASSERT_FALSE(line.runs.empty());
            // What the line measures is what a renderer draws: the run's own width.
            EXPECT_FLOAT_EQ(line.width, Measure(line.runs[0].text.c_str()));
        }
        const float skip = Fonts::Provider().Metrics(FontKey{}).lineSkip;
        EXPECT_FLOAT_EQ(label->preferredHeight(), skip * static_cast<float>(layout.lines.size()));
        EXPECT_GT(label->preferredWidth(), 360.0f);  // unwrapped, the text is one long line
        // Re-joining the lines gives back every word.
        std::string joined;
        for (const auto& line : layout.lines) {
            joined += (joined.empty() ? "" : " ") + line.runs[0].text;
        }
        // Equality also shows that the space at a break belongs to neither line; otherwise the
        // joined text would have two.
        EXPECT_EQ(joined, text);
    }
}

TEST_F(UiTextMeasureTest, RichTextTagsTakeNoSpace) {
    TextSettings plain;
    EXPECT_FLOAT_EQ(TextLayout::Build("<color=#FF0000>red</color> car", plain).width,
                    Measure("red car"));
    // Bold is measured with the bold face, per run.
    const float mixed = TextLayout::Build("a <b>bold</b> word", plain).width;
    EXPECT_FLOAT_EQ(mixed, Measure("a ") + Measure("bold", FontStyle::Bold) + Measure(" word"));
    EXPECT_FLOAT_EQ(TextLayout::Build("<size=60>x</size>", plain).width,
                    Measure("x", FontStyle::Normal, 60));
    // Not a tag we know, or a stray closing tag: shown as typed.
    EXPECT_FLOAT_EQ(TextLayout::Build("a<q>b</b>", plain).width, Measure("a<q>b</b>"));
    plain.richText = false;
    EXPECT_FLOAT_EQ(TextLayout::Build("<b>x</b>", plain).width, Measure("<b>x</b>"));
    EXPECT_EQ(TextLayout::StripTags("<i>Hi</i>, <color=#8A9BA8AA>you</color>"), "Hi, you");
}

TEST_F(UiTextMeasureTest, BreaksAreExplicitLinesOrCutsInsideLongWords) {
    TextSettings s;
    // The empty line between the two breaks counts as a line of its own.
    EXPECT_EQ(TextLayout::Build("one\ntwo\n\nfour", s).lines.size(), 4u);
    s.wrapWidth = 100.0f;
    TextLayout cut = TextLayout::Build("Supercalifragilistic", s);
    ASSERT_GE(cut.lines.size(), 2u);
    std::string joined;
    for (const auto& line : cut.lines) {
        EXPECT_LE(line.width, 100.0f);
        // Joined without a separator, unlike the wrapped paragraph, because a cut inside a word
        // drops no character.
        joined += line.runs[0].text;
    }
    EXPECT_EQ(joined, "Supercalifragilistic");
    s.lineSpacing = 1.5f;
    const float skip = Fonts::Provider().Metrics(FontKey{}).lineSkip;
    // The spacing factor applies to the lines after the first: skip + 2 * 1.5 * skip, four skips
    // in all.
    EXPECT_FLOAT_EQ(TextLayout::Build("a\nb\nc", s).height, skip + 2 * skip * 1.5f);
    // Empty text has no height at all, although an empty line inside a text does take up space.
    EXPECT_EQ(TextLayout::Build("", s).height, 0.0f);
}

TEST_F(UiTextMeasureTest, MeasurementsAreCachedByTextStyleAndWidth) {
    // The cache is static and may hold entries from earlier tests, so the counts below need it
    // emptied first.
    TextLayout::ClearCache();
    Text* label = MakeLabel(kParagraph, 300);
    (void)label->preferredHeight();
    (void)label->preferredHeight();
    EXPECT_EQ(TextLayout::CacheSize(), 1u);
    // The wrap width follows the label's rectangle, so resizing it alone leads to a new
    // measurement.
    label->rectTransform()->SetSize({200, 100});
    const float narrow = label->preferredHeight();
    EXPECT_EQ(TextLayout::CacheSize(), 2u);
    label->fontStyle = FontStyle::Bold;
    EXPECT_GT(label->preferredHeight(), 0.0f);
    EXPECT_EQ(TextLayout::CacheSize(), 3u);
    label->fontStyle = FontStyle::Normal;
    // Back to a text, style and width measured before, so the height must match exactly, without
    // float tolerance.
    EXPECT_EQ(label->preferredHeight(), narrow);
}

// The chat bubble's measuring dance: fit the width to the text, then clamp it, and let the
// height follow the clamped width.
TEST_F(UiTextMeasureTest, FitterMeasuresPreferredWidthThenHeightAtTheClampedWidth) {
    Text* label = MakeLabel("", 100);
    engine::RectTransform* rt = label->rectTransform();
    auto* fitter = label->gameObject()->AddComponent<engine::ContentSizeFitter>();
    fitter->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;

    const float maxWidth = 360.0f;
    struct Case {
        const char* text;
        bool wraps;
    } cases[] = {{"Ok", false}, {kParagraph, true}, {kRussian, true}};
    for (const Case& c : cases) {
        fitter->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
        label->text = c.text;
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
        fitter->horizontalFit = engine::ContentSizeFitter::FitMode::Unconstrained;
        const float fitted = rt->rect().width;
        EXPECT_FLOAT_EQ(fitted, Measure(c.text));
        rt->SetSizeWithCurrentAnchors(engine::Axis::Horizontal,
                                      std::clamp(fitted, 45.0f, maxWidth));
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
        const float skip = Fonts::Provider().Metrics(FontKey{}).lineSkip;
        if (c.wraps) {
            EXPECT_FLOAT_EQ(rt->rect().width, maxWidth);
            EXPECT_GE(rt->rect().height, 2 * skip) << c.text;
        } else {
            EXPECT_FLOAT_EQ(rt->rect().width, 45.0f);  // never narrower than the minimum
            EXPECT_FLOAT_EQ(rt->rect().height, skip);
        }
    }
}

}  // namespace
