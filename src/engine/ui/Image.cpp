#include "engine/ui/Image.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The element's local frame in canvas space.
struct Frame {
    // Maps local (x, y) to the canvas. The origin is where local (0, 0), the pivot, lands, so
    // rectangle edges may be negative.
    Vec2 origin;
    Vec2 axisX;
    Vec2 axisY;
    Vec2 operator()(float x, float y) const { return origin + axisX * x + axisY * y; }
};

Frame FrameOf(const RectTransform& rt) {
    Vec2 o = rt.LocalToWorld({0, 0});
    const Transform* t = rt.transform();
    Vec2 ax = t->TransformVector(Vec3{1, 0, 0}).xy();
    Vec2 ay = t->TransformVector(Vec3{0, 1, 0}).xy();
    return {o, ax, ay};
}

void Quad(DrawList& out, const Frame& f, Rect r, Color c,
          const std::shared_ptr<const ImageData>& image, Vec2 uvMin, Vec2 uvMax, float flash) {
    Vec2 corners[4] = {f(r.xMin(), r.yMin()), f(r.xMin(), r.yMax()), f(r.xMax(), r.yMax()),
                       f(r.xMax(), r.yMin())};
    if (image) {
        out.AddTexturedQuad(corners, c, uvMin, uvMax, image, flash);
    } else {
        out.AddQuad(corners, c);
    }
}

// Texture coordinates have v growing downwards; local y grows upwards.
Vec2 Uv(float u, float vFromBottom) {
    return {u, 1.0f - vFromBottom};
}

// Nine cells: the corners keep their size, the edges and the middle stretch.
void SlicedQuads(DrawList& out, const Frame& f, Rect r, Color c, const Sprite& sprite,
                 float borderScale, float flash) {
    const SpriteBorder& b = sprite.border;
    float w = sprite.width();
    float h = sprite.height();
    // Borders shrink together when the rectangle is smaller than both of them.
    float sx = std::min(1.0f, r.width / std::max(1e-3f, (b.left + b.right) * borderScale));
    float sy = std::min(1.0f, r.height / std::max(1e-3f, (b.top + b.bottom) * borderScale));
    float xs[4] = {r.xMin(), r.xMin() + b.left * borderScale * sx,
                   r.xMax() - b.right * borderScale * sx, r.xMax()};
    float ys[4] = {r.yMin(), r.yMin() + b.bottom * borderScale * sy,
                   r.yMax() - b.top * borderScale * sy, r.yMax()};
    float us[4] = {0.0f, b.left / w, 1.0f - b.right / w, 1.0f};
    float vs[4] = {0.0f, b.bottom / h, 1.0f - b.top / h, 1.0f};
    for (int iy = 0; iy < 3; ++iy) {
        for (int ix = 0; ix < 3; ++ix) {
            Rect cell = Rect::MinMax(xs[ix], ys[iy], xs[ix + 1], ys[iy + 1]);
            if (cell.width <= 0.0f || cell.height <= 0.0f) {
                continue;
            }
            Quad(out, f, cell, c, sprite.image, Uv(us[ix], vs[iy + 1]), Uv(us[ix + 1], vs[iy]),
                 flash);
        }
    }
}

// The largest rectangle of the aspect centred in `r`.
Rect WithAspect(Rect r, float aspect) {
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    }
    float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

// The texture offset wraps around: the quad is cut where the texture repeats, so every piece
// keeps its coordinates inside the texture.
void WrappedQuads(DrawList& out, const Frame& f, Rect area, Color c,
                  const std::shared_ptr<const ImageData>& image, Vec2 offset, float flash) {
    float fx = offset.x - std::floor(offset.x);
    float fy = offset.y - std::floor(offset.y);
    struct Span {
        float from, to;    // fraction of the area
        float uFrom, uTo;  // texture coordinate
    };
    auto spans = [](float frac, Span* outSpans) {
        if (frac <= 0.0f) {
            outSpans[0] = {0.0f, 1.0f, 0.0f, 1.0f};
            return 1;
        }
        outSpans[0] = {0.0f, 1.0f - frac, frac, 1.0f};
        outSpans[1] = {1.0f - frac, 1.0f, 0.0f, frac};
        return 2;
    };
    Span xsSpans[2];
    Span ysSpans[2];
    int nx = spans(fx, xsSpans);
    int ny = spans(fy, ysSpans);
    for (int iy = 0; iy < ny; ++iy) {
        for (int ix = 0; ix < nx; ++ix) {
            const Span& sx = xsSpans[ix];
            const Span& sy = ysSpans[iy];
            Rect cell = Rect::MinMax(area.x + area.width * sx.from, area.y + area.height * sy.from,
                                     area.x + area.width * sx.to, area.y + area.height * sy.to);
            Quad(out, f, cell, c, image, Uv(sx.uFrom, sy.uTo), Uv(sx.uTo, sy.uFrom), flash);
        }
    }
}

}  // namespace

bool Image::SetSprite(std::string_view name, SpriteBorder border) {
    // A failed load also replaces the previous sprite, leaving it null.
    sprite = Sprite::Load(name, border);
    return sprite != nullptr;
}

void Image::SetNativeSize() {
    if (sprite && sprite->image) {
        if (RectTransform* rt = rectTransform()) {
            rt->SetSize({sprite->width(), sprite->height()});
        }
    }
}

void Image::Populate(DrawList& out, float alpha) const {
    const RectTransform* rt = rectTransform();
    if (!rt) {
        return;
    }
    Color c = color * tint.value;
    c.a *= alpha;
    if (c.a <= 0.0f) {
        return;
    }
    Rect r = rt->rect();
    if (r.width <= 0.0f || r.height <= 0.0f) {
        return;
    }
    const Frame f = FrameOf(*rt);
    const float flash = Clamp01(material.GetFloat("_FlashAmount"));
    std::shared_ptr<const ImageData> image = sprite ? sprite->image : nullptr;
    if (!image && flash > 0.0f) {
        c = Lerp(c, Color::White().WithAlpha(c.a), flash);
    }

    if (type == Type::Filled) {
        float amount = Clamp01(fillAmount);
        if (amount <= 0.0f) {
            return;
        }
        Rect part = r;
        Vec2 uvMax{1, 1};
        if (fillMethod == FillMethod::Horizontal) {
            part.width *= amount;
            uvMax.x = amount;
        } else {
            part.height *= amount;
            uvMax.y = amount;
        }
        if (cornerRadius > 0.0f && !image) {
            out.AddRoundedRect(part, cornerRadius, f.origin, f.axisX, f.axisY, c);
        } else {
            Quad(out, f, part, c, image, Uv(0, uvMax.y), Uv(uvMax.x, 0), flash);
        }
        return;
    }

    if (!image) {
        if (cornerRadius > 0.0f) {
            out.AddRoundedRect(r, cornerRadius, f.origin, f.axisX, f.axisY, c);
        } else {
            Quad(out, f, r, c, nullptr, {}, {}, 0.0f);
        }
        return;
    }

    const SpriteBorder& b = sprite->border;
    if (type == Type::Sliced && (b.left > 0 || b.right > 0 || b.top > 0 || b.bottom > 0)) {
        SlicedQuads(out, f, r, c, *sprite, borderScale, flash);
        return;
    }

    Rect area = r;
    if (preserveAspect && sprite->width() > 0 && sprite->height() > 0) {
        area = WithAspect(r, sprite->width() / sprite->height());
    }
    if (cornerRadius > 0.0f) {
        out.AddRoundedRect(area, cornerRadius, f.origin, f.axisX, f.axisY, c, image, flash);
        return;
    }
    WrappedQuads(out, f, area, c, image, material.mainTextureOffset, flash);
}

bool Image::IsRaycastLocationValid(Vec2 localPoint) const {
    // Without a positive threshold or an image to sample, the whole rectangle counts as hit.
    if (alphaHitTestMinimumThreshold <= 0.0f || !sprite || !sprite->image) {
        return true;
    }
    const RectTransform* rt = rectTransform();
    if (!rt) {
        return true;
    }
    Rect r = rt->rect();
    if (r.width <= 0.0f || r.height <= 0.0f) {
        return false;
    }
    // The point is relative to the pivot, so the rectangle's own start is subtracted: x 0 in a
    // rectangle from -50 to 50 gives u 0.5.
    float u = (localPoint.x - r.x) / r.width;
    float v = (localPoint.y - r.y) / r.height;
    return sprite->image->AlphaAt(u, v) >= alphaHitTestMinimumThreshold;
}

}  // namespace engine
