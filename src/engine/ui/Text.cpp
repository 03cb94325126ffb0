#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

float sizeScale = 1.0f;

}  // namespace

void Text::SetSizeScale(float scale) {
    sizeScale = std::clamp(scale, 1.0f, 1.6f);
}

float Text::SizeScale() {
    return sizeScale;
}

int Text::ScaledFontSize() const {
    return std::max(fontSize,
                    static_cast<int>(std::lround(static_cast<float>(fontSize) * sizeScale)));
}

TextSettings Text::Settings(std::optional<float> wrapWidth) const {
    TextSettings s;
    s.family = font;
    s.fontSize = ScaledFontSize();
    s.fontStyle = fontStyle;
    s.lineSpacing = lineSpacing;
    s.richText = supportRichText;
    s.wrapWidth = wrapWidth;
    return s;
}

std::shared_ptr<const TextLayout> Text::LayoutFor(std::optional<float> wrapWidth) const {
    LastLayout& last = wrapWidth ? lastWrapped_.value : lastUnwrapped_.value;
    TextSettings settings = Settings(wrapWidth);
    if (!last.layout || last.text != text || !(last.settings == settings)) {
        last.layout = TextLayout::Get(text, settings);
        last.text = text;
        last.settings = std::move(settings);
    }
    return last.layout;
}

std::uint64_t Text::LayoutInputsSignature() const {
    std::uint64_t s = MixLayoutInput(0, std::string_view(text));
    s = MixLayoutInput(s, std::string_view(font));
    s = MixLayoutInput(s, static_cast<std::uint64_t>(ScaledFontSize()));
    s = MixLayoutInput(s, static_cast<std::uint64_t>(fontStyle));
    s = MixLayoutInput(s, lineSpacing);
    s = MixLayoutInput(s, static_cast<std::uint64_t>(alignment));
    s = MixLayoutInput(s, static_cast<std::uint64_t>(supportRichText));
    s = MixLayoutInput(s, static_cast<std::uint64_t>(horizontalOverflow));
    return MixLayoutInput(s, static_cast<std::uint64_t>(verticalOverflow));
}

float Text::preferredWidth() const {
    return LayoutFor(std::nullopt)->width;
}

float Text::preferredHeight() const {
    return CurrentLayout()->height;
}

std::shared_ptr<const TextLayout> Text::DrawnLayout() const {
    std::shared_ptr<const TextLayout> layout = CurrentLayout();
    const RectTransform* rt = rectTransform();
    if (sizeScale <= 1.0f || !rt)
        return layout;
    const Rect r = rt->rect();
    auto fits = [&r](const TextLayout& candidate) {
        return candidate.height <= r.height + 0.5f && candidate.width <= r.width + 0.5f;
    };
    if (fits(*layout))
        return layout;
    LastLayout& last = lastFitted_.value;
    const Vec2 size{r.width, r.height};
    const std::optional<float> wrap = horizontalOverflow == HorizontalWrapMode::Wrap
                                          ? std::optional<float>(r.width)
                                          : std::nullopt;
    const TextSettings grown = Settings(wrap);
    if (last.layout && last.text == text && lastFittedRect_.value == size && last.settings == grown)
        return last.layout;
    TextSettings settings = grown;
    // Down from the grown size to the text's own: the largest that the rectangle holds.
    std::shared_ptr<const TextLayout> fitted = layout;
    for (int candidate = settings.fontSize - 1; candidate >= fontSize; --candidate) {
        settings.fontSize = candidate;
        fitted = TextLayout::Get(text, settings);
        if (fits(*fitted))
            break;
    }
    last.layout = fitted;
    last.text = text;
    last.settings = grown;
    lastFittedRect_.value = size;
    return fitted;
}

std::shared_ptr<const TextLayout> Text::CurrentLayout() const {
    std::optional<float> wrap;
    if (horizontalOverflow == HorizontalWrapMode::Wrap) {
        const RectTransform* rt = rectTransform();
        // A width of 0 makes the layout skip wrapping.
        wrap = rt ? rt->rect().width : 0.0f;
    }
    return LayoutFor(wrap);
}

void Text::Populate(DrawList& out, float alpha) const {
    const RectTransform* rt = rectTransform();
    if (!rt || text.empty()) {
        return;
    }
    Color base = color * tint.value;
    base.a *= alpha;
    if (base.a <= 0.0f) {
        return;
    }
    std::shared_ptr<const TextLayout> layout = DrawnLayout();
    Rect r = rt->rect();
    const Transform* t = rt->transform();
    Vec2 origin = rt->LocalToWorld({0, 0});
    Vec2 ax = t->TransformVector(Vec3{1, 0, 0}).xy();
    Vec2 ay = t->TransformVector(Vec3{0, 1, 0}).xy();
    auto world = [&](float x, float y) { return origin + ax * x + ay * y; };

    const float blockTop = r.yMax() - (r.height - layout->height) * FromTopFraction(alignment);
    const float hx = HorizontalFraction(alignment);
    IFontProvider& fonts = Fonts::Provider();
    for (const TextLine& line : layout->lines) {
        const float lineTop = blockTop - line.top;
        if (verticalOverflow == VerticalWrapMode::Truncate &&
            lineTop - line.height < r.yMin() - 0.5f) {
            break;
        }
        const float baseline = lineTop - line.ascent;
        const float lineX = r.x + (r.width - line.width) * hx;
        bool firstRun = true;
        for (const TextRun& run : line.runs) {
            if (run.text.empty()) {
                continue;
            }
            FontMetrics m = fonts.Metrics(run.font);
            DrawCommand cmd;
            cmd.kind = DrawCommand::Kind::Text;
            cmd.text = run.text;
            cmd.font = run.font;
            Color c = run.color ? *run.color * tint.value : base;
            if (run.color) {
                c.a *= alpha * color.a;
            }
            cmd.color = c;
            cmd.origin = world(lineX + run.x, baseline + m.ascent);
            cmd.axisX = ax;
            cmd.axisY = ay;
            cmd.width = run.width;
            cmd.height = m.ascent + m.descent;
            cmd.continuesLine = !firstRun;
            firstRun = false;
            out.commands.push_back(std::move(cmd));
        }
    }
}

}  // namespace engine
