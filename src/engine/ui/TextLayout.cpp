#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace engine {

namespace {

struct Style {
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;
    int size = 0;

    bool operator==(const Style&) const = default;
};

enum class CharKind : std::uint8_t { Glyph, Space, Newline };

// Points into Parsed: start and length select bytes of plain, style indexes styles. Wrapping works
// on these entries, so a line never breaks inside a multi-byte character.
struct Char {
    std::uint32_t start = 0;  // byte offset in the plain text
    std::uint8_t length = 0;
    std::uint16_t style = 0;
    CharKind kind = CharKind::Glyph;
};

// The text with its tags taken out, one entry per character.
struct Parsed {
    std::string plain;
    std::vector<Char> chars;
    // Entry 0 is the base style, so it exists even when the text has no characters.
    std::vector<Style> styles;
};

std::optional<Color> NamedColor(std::string_view name) {
    struct Entry {
        const char* name;
        const char* hex;
    };
    static const Entry kNames[] = {
        {"white", "#FFFFFF"}, {"black", "#000000"}, {"red", "#FF0000"},
        {"green", "#008000"}, {"blue", "#0000FF"},  {"yellow", "#FFFF00"},
        {"grey", "#808080"},  {"gray", "#808080"},  {"orange", "#FFA500"}};
    for (const Entry& e : kNames) {
        if (name == e.name) {
            return Color::ParseHex(e.hex);
        }
    }
    return std::nullopt;
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

int Utf8Length(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if ((lead >> 5) == 0x6)
        return 2;
    if ((lead >> 4) == 0xE)
        return 3;
    if ((lead >> 3) == 0x1E)
        return 4;
    return 1;  // a stray byte counts as one character
}

// The rich-text tags open at a point of the text.
struct OpenTags {
    int boldDepth = 0;
    int italicDepth = 0;
    std::vector<Color> colors;
    std::vector<int> sizes;

    Style StyleAt(int baseSize) const {
        Style s;
        s.bold = boldDepth > 0;
        s.italic = italicDepth > 0;
        if (!colors.empty())
            s.color = colors.back();
        s.size = sizes.empty() ? baseSize : sizes.back();
        return s;
    }

    // True when the tag (what is between "<" and ">") was applied.
    bool Apply(std::string_view tag) {
        if (tag == "b")
            return ++boldDepth, true;
        if (tag == "i")
            return ++italicDepth, true;
        if (tag == "/b")
            return boldDepth > 0 ? (--boldDepth, true) : false;
        if (tag == "/i")
            return italicDepth > 0 ? (--italicDepth, true) : false;
        if (tag == "/color")
            return colors.empty() ? false : (colors.pop_back(), true);
        if (tag == "/size")
            return sizes.empty() ? false : (sizes.pop_back(), true);
        if (tag.starts_with("color=")) {
            std::string_view v = Unquote(tag.substr(6));
            std::optional<Color> c = v.starts_with("#") ? Color::ParseHex(v) : NamedColor(v);
            if (!c)
                return false;
            colors.push_back(*c);
            return true;
        }
        if (tag.starts_with("size=")) {
            std::string_view v = Unquote(tag.substr(5));
            int n = 0;
            auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec != std::errc() || ptr != v.data() + v.size() || n <= 0 || n > 500)
                return false;
            sizes.push_back(n);
            return true;
        }
        return false;
    }
};

Parsed Parse(std::string_view text, bool rich, int baseSize) {
    Parsed out;
    out.plain.reserve(text.size());
    out.chars.reserve(text.size());
    OpenTags open;
    Style current;
    current.size = baseSize;
    out.styles.push_back(current);

    auto styleIndex = [&]() -> std::uint16_t {
        const Style s = open.StyleAt(baseSize);
        if (!(s == out.styles.back())) {
            out.styles.push_back(s);
        }
        return static_cast<std::uint16_t>(out.styles.size() - 1);
    };

    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (rich && c == '<') {
            // A tag that is applied is taken out; anything else that looks like one stays.
            const std::size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos && close - i <= 40 &&
                open.Apply(text.substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        if (c == '\r') {
            ++i;
            continue;
        }
        int len = std::min<int>(Utf8Length(c), static_cast<int>(text.size() - i));
        Char ch;
        ch.start = static_cast<std::uint32_t>(out.plain.size());
        ch.length = static_cast<std::uint8_t>(len);
        ch.style = styleIndex();
        ch.kind = c == '\n'                 ? CharKind::Newline
                  : (c == ' ' || c == '\t') ? CharKind::Space
                                            : CharKind::Glyph;
        out.plain.append(text.substr(i, static_cast<std::size_t>(len)));
        out.chars.push_back(ch);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

FontStyle Combine(FontStyle base, bool bold, bool italic) {
    bool b = bold || base == FontStyle::Bold || base == FontStyle::BoldAndItalic;
    bool it = italic || base == FontStyle::Italic || base == FontStyle::BoldAndItalic;
    if (b && it)
        return FontStyle::BoldAndItalic;
    if (b)
        return FontStyle::Bold;
    if (it)
        return FontStyle::Italic;
    return FontStyle::Normal;
}

// Measures and emits ranges of characters. It holds references to the parsed text and the
// settings, which must outlive it.
class LineBuilder {
public:
    LineBuilder(const Parsed& parsed, const TextSettings& settings)
        : p_(parsed), s_(settings), fonts_(Fonts::Provider()) {}

    FontKey Font(std::uint16_t style) const {
        const Style& st = p_.styles[style];
        return FontKey{s_.family, Combine(s_.fontStyle, st.bold, st.italic), st.size};
    }

    // Characters [a, b) without trailing blanks, split into runs of one style.
    std::vector<TextRun> Runs(std::size_t a, std::size_t b) const {
        // Dropping blanks here keeps them out of both measuring and drawing. A range of blanks
        // alone yields no runs.
        while (b > a && p_.chars[b - 1].kind != CharKind::Glyph) {
            --b;
        }
        std::vector<TextRun> runs;
        float x = 0.0f;
        std::size_t i = a;
        while (i < b) {
            std::size_t j = i;
            // Neighbouring characters with the same style index form one run. Each run is measured
            // as a whole string and the next one starts where it ends.
            while (j < b && p_.chars[j].style == p_.chars[i].style) {
                ++j;
            }
            TextRun run;
            std::uint32_t from = p_.chars[i].start;
            std::uint32_t to = p_.chars[j - 1].start + p_.chars[j - 1].length;
            run.text = p_.plain.substr(from, to - from);
            run.font = Font(p_.chars[i].style);
            run.color = p_.styles[p_.chars[i].style].color;
            run.x = x;
            run.width = fonts_.MeasureWidth(run.font, run.text);
            x += run.width;
            runs.push_back(std::move(run));
            i = j;
        }
        return runs;
    }

    // Measures the same runs that Emit would store, so the wrapping test agrees with the final
    // line width.
    float Width(std::size_t a, std::size_t b) const {
        float w = 0.0f;
        for (const TextRun& r : Runs(a, b)) {
            w += r.width;
        }
        return w;
    }

    void Emit(std::size_t a, std::size_t b, TextLayout& out) const {
        TextLine line;
        line.runs = Runs(a, b);
        for (const TextRun& r : line.runs) {
            line.width += r.width;
            FontMetrics m = fonts_.Metrics(r.font);
            line.ascent = std::max(line.ascent, m.ascent);
            line.height = std::max(line.height, m.lineSkip);
        }
        if (line.runs.empty()) {
            // An empty line is as tall as the style it is in.
            std::uint16_t style = a < p_.chars.size() ? p_.chars[a].style : 0;
            FontMetrics m = fonts_.Metrics(Font(style));
            line.ascent = m.ascent;
            line.height = m.lineSkip;
        }
        out.lines.push_back(std::move(line));
    }

private:
    const Parsed& p_;
    const TextSettings& s_;
    IFontProvider& fonts_;
};

}  // namespace

TextLayout TextLayout::Build(std::string_view text, const TextSettings& settings) {
    TextLayout out;
    // No lines and zero size. Text made only of applied tags ends the same way, since it leaves no
    // characters.
    if (text.empty()) {
        return out;
    }
    Parsed parsed = Parse(text, settings.richText, settings.fontSize);
    LineBuilder builder(parsed, settings);
    const bool wrap = settings.wrapWidth && *settings.wrapWidth > 0.0f;
    // The slack absorbs float rounding, so a rectangle set to the text's own measured width does
    // not wrap.
    const float limit = wrap ? *settings.wrapWidth + 0.01f : 0.0f;
    const std::vector<Char>& chars = parsed.chars;
    const std::size_t n = chars.size();

    std::size_t lineStart = 0;
    std::size_t i = 0;
    while (i < n) {
        if (chars[i].kind == CharKind::Newline) {
            builder.Emit(lineStart, i, out);
            // Skips the newline, so it belongs to no line. For "a\n\nb" the second newline emits
            // an empty range, giving a blank line.
            lineStart = ++i;
            continue;
        }
        if (chars[i].kind == CharKind::Space) {
            ++i;
            continue;
        }
        std::size_t wordEnd = i;
        while (wordEnd < n && chars[wordEnd].kind == CharKind::Glyph) {
            ++wordEnd;
        }
        // Measured from the start of the line, not of the word, so blanks and style changes in
        // between count. With 10-pixel characters and a limit of 45, "aa bbb" measures 60: "aa" is
        // emitted, and "bbb" is tried again on a new line, where its 30 fits.
        if (!wrap || builder.Width(lineStart, wordEnd) <= limit) {
            i = wordEnd;
            continue;
        }
        // Tells a word that follows others from one that stands first, perhaps after blanks.
        // Breaking before a first word would not make it fit.
        bool lineHasGlyphs = false;
        for (std::size_t k = lineStart; k < i; ++k) {
            lineHasGlyphs = lineHasGlyphs || chars[k].kind == CharKind::Glyph;
        }
        if (lineHasGlyphs) {
            // Break before the word; the blanks before it end the line and are not drawn.
            builder.Emit(lineStart, i, out);
            // i stays on the word, so the next pass measures it alone and may still cut it.
            lineStart = i;
            continue;
        }
        // A word wider than the line by itself is cut where it stops fitting (at least one
        // character per line).
        std::size_t cut = i + 1;
        while (cut < wordEnd && builder.Width(lineStart, cut + 1) <= limit) {
            ++cut;
        }
        builder.Emit(lineStart, cut, out);
        lineStart = i = cut;
    }
    // Emits what is left after the last break. A final newline also opens an empty last line, so
    // "a\n" has two lines.
    if (lineStart < n || (n > 0 && chars[n - 1].kind == CharKind::Newline)) {
        builder.Emit(lineStart, n, out);
    }

    float top = 0.0f;
    for (std::size_t k = 0; k < out.lines.size(); ++k) {
        TextLine& line = out.lines[k];
        line.top = top;
        out.width = std::max(out.width, line.width);
        // Overwritten for each line, so the last one decides, and spacing is not added below it.
        // Two 20-high lines at spacing 1.5 have tops 0 and 30 and a total height of 50.
        out.height = top + line.height;
        top += line.height * settings.lineSpacing;
    }
    return out;
}

namespace {

struct LayoutCache {
    std::unordered_map<std::string, std::shared_ptr<const TextLayout>> entries;
};

LayoutCache& Cache() {
    static LayoutCache cache;
    return cache;
}

constexpr std::size_t kMaxCachedLayouts = 8192;

std::string CacheKey(const std::string& text, const TextSettings& s) {
    std::string key;
    key.reserve(text.size() + s.family.size() + 32);
    key.append(s.family).push_back('\x1f');
    char buf[64];
    float wrap = s.wrapWidth ? *s.wrapWidth : -1.0f;
    std::uint32_t wrapBits = 0;
    std::uint32_t spacingBits = 0;
    std::memcpy(&wrapBits, &wrap, sizeof wrap);
    std::memcpy(&spacingBits, &s.lineSpacing, sizeof s.lineSpacing);
    int len =
        std::snprintf(buf, sizeof buf, "%d|%d|%u|%u|%d\x1f", s.fontSize,
                      static_cast<int>(s.fontStyle), spacingBits, wrapBits, s.richText ? 1 : 0);
    key.append(buf, static_cast<std::size_t>(len));
    key.append(text);
    return key;
}

}  // namespace

std::shared_ptr<const TextLayout> TextLayout::Get(const std::string& text,
                                                  const TextSettings& settings) {
    LayoutCache& cache = Cache();
    std::string key = CacheKey(text, settings);
    auto it = cache.entries.find(key);
    if (it != cache.entries.end()) {
        return it->second;
    }
    // A full cache is emptied at once instead of tracking which entries are old. Layouts that
    // labels still hold stay valid through their shared pointers.
    if (cache.entries.size() >= kMaxCachedLayouts) {
        cache.entries.clear();
    }
    auto layout = std::make_shared<const TextLayout>(Build(text, settings));
    cache.entries.emplace(std::move(key), layout);
    return layout;
}

void TextLayout::ClearCache() {
    Cache().entries.clear();
}

std::size_t TextLayout::CacheSize() {
    return Cache().entries.size();
}

std::string TextLayout::StripTags(std::string_view text) {
    return Parse(text, true, 1).plain;
}

}  // namespace engine
