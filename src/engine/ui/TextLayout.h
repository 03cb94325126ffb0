#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/UiTypes.h"

namespace engine {

// What a label asks of the layout: the text and its base style.
struct TextSettings {
    std::string family = Fonts::kDefaultFamily;
    int fontSize = 30;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;  // multiplies the font's line skip
    bool richText = true;
    // Wrap at this width (canvas pixels); nothing or <= 0: only explicit line breaks.
    std::optional<float> wrapWidth;

    bool operator==(const TextSettings&) const = default;
};

// A piece of one line drawn in one style.
struct TextRun {
    std::string text;  // UTF-8, tags removed
    FontKey font;
    std::optional<Color> color;  // from a <color> tag; the label's colour otherwise
    float x = 0.0f;              // from the line's start
    float width = 0.0f;
};

struct TextLine {
    std::vector<TextRun> runs;
    float width = 0.0f;   // without trailing blanks
    float top = 0.0f;     // distance from the block's top down to the line's top
    float ascent = 0.0f;  // tallest run on the line
    float height = 0.0f;  // tallest line skip on the line
};

// Lines of text laid out with the real font metrics. The ONE word-wrap routine: preferred sizes,
// the fitter and drawing all use it, so what is measured is what is drawn.
//
// Rich text (when enabled): <b>..</b>, <i>..</i>, <color=#RRGGBB[AA]>..</color>, <size=N>..</size>;
// anything else that looks like a tag is shown as it is. Lines break at explicit '\n', else at the
// last blank that fits, else inside a word that is wider than the line by itself.
struct TextLayout {
    std::vector<TextLine> lines;
    float width = 0.0f;   // widest line
    float height = 0.0f;  // first line's height + (lines - 1) x line skip x lineSpacing

    static TextLayout Build(std::string_view text, const TextSettings& settings);
    // The same, cached by text, settings and width.
    static std::shared_ptr<const TextLayout> Get(const std::string& text,
                                                 const TextSettings& settings);
    static void ClearCache();
    static std::size_t CacheSize();

    // The text without its rich-text tags.
    static std::string StripTags(std::string_view text);
};

}  // namespace engine
