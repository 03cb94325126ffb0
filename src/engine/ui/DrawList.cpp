#include "engine/ui/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

DrawCommand& Triangles(DrawList& list, const std::shared_ptr<const ImageData>& image, float flash) {
    // Consecutive shapes with the same texture share one command (one geometry call).
    if (!list.commands.empty()) {
        DrawCommand& last = list.commands.back();
        if (last.kind == DrawCommand::Kind::Triangles && last.image == image &&
            last.flash == flash) {
            return last;
        }
    }
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Triangles;
    cmd.image = image;
    cmd.flash = flash;
    list.commands.push_back(std::move(cmd));
    return list.commands.back();
}

// A fast word-at-a-time mix; the signature only has to tell frames apart, not resist anyone.
struct Signer {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    void Word(std::uint64_t w) {
        h ^= w + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xFF51AFD7ED558CCDull;
    }
    static std::uint64_t Bits(float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return bits;
    }
    void Float(float f) { Word(Bits(f)); }
    void Pair(float a, float b) { Word((Bits(a) << 32) | Bits(b)); }
    void Vec(Vec2 v) { Pair(v.x, v.y); }
    void Col(Color c) {
        Pair(c.r, c.g);
        Pair(c.b, c.a);
    }
    void Bytes(std::string_view text) {
        Word(text.size());
        std::size_t i = 0;
        for (; i + 8 <= text.size(); i += 8) {
            std::uint64_t w;
            std::memcpy(&w, text.data() + i, 8);
            Word(w);
        }
        std::uint64_t tail = 0;
        std::memcpy(&tail, text.data() + i, text.size() - i);
        Word(tail);
    }
};

}  // namespace

std::uint64_t DrawList::Signature() const {
    Signer s;
    s.Float(pixelSize);
    for (const DrawCommand& cmd : commands) {
        s.Word(static_cast<std::uint64_t>(cmd.kind));
        switch (cmd.kind) {
            case DrawCommand::Kind::Triangles:
                s.Word(cmd.image ? cmd.image->id : 0);
                s.Float(cmd.flash);
                s.Word(cmd.vertices.size());
                for (const DrawVertex& v : cmd.vertices) {
                    s.Vec(v.position);
                    s.Col(v.color);
                    s.Vec(v.uv);
                }
                break;
            case DrawCommand::Kind::Text:
                s.Bytes(cmd.text);
                s.Bytes(cmd.font.family);
                s.Word((static_cast<std::uint64_t>(cmd.font.style) << 32) |
                       static_cast<std::uint32_t>(cmd.font.size));
                s.Col(cmd.color);
                s.Vec(cmd.origin);
                s.Vec(cmd.axisX);
                s.Vec(cmd.axisY);
                s.Pair(cmd.width, cmd.height);
                s.Word(cmd.continuesLine ? 1 : 0);
                break;
            case DrawCommand::Kind::PushClip:
                s.Pair(cmd.clip.x, cmd.clip.y);
                s.Pair(cmd.clip.width, cmd.clip.height);
                break;
            case DrawCommand::Kind::PopClip:
                break;
        }
    }
    return s.h;
}

void DrawList::AddQuad(const Vec2 corners[4], Color color) {
    DrawCommand& cmd = Triangles(*this, nullptr, 0.0f);
    // Two triangles that share the diagonal from corner 0 to corner 2.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) {
        cmd.vertices.push_back({corners[i], color, {}});
    }
}

void DrawList::AddTexturedQuad(const Vec2 corners[4], Color color, Vec2 uvMin, Vec2 uvMax,
                               std::shared_ptr<const ImageData> image, float flash) {
    DrawCommand& cmd = Triangles(*this, image, flash);
    // Corners run lower-left, upper-left, upper-right, lower-right; uvMin is the upper-left.
    const Vec2 uvs[4] = {{uvMin.x, uvMax.y}, uvMin, {uvMax.x, uvMin.y}, uvMax};
    // Same split as in AddQuad, with each corner's texture coordinate travelling along with it.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) {
        cmd.vertices.push_back({corners[i], color, uvs[i]});
    }
}

void DrawList::AddRoundedRect(Rect local, float radius, Vec2 origin, Vec2 axisX, Vec2 axisY,
                              Color color, std::shared_ptr<const ImageData> image, float flash,
                              Vec2 uvMin, Vec2 uvMax) {
    if (local.width <= 0.0f || local.height <= 0.0f) {
        return;
    }
    radius = std::clamp(radius, 0.0f, std::min(local.width, local.height) * 0.5f);
    // Axis lengths turn canvas pixels into local units for the soft edge.
    float scale = std::max(1e-4f, std::sqrt(std::fabs(axisX.x * axisY.y - axisX.y * axisY.x)));
    const float feather = std::min(pixelSize / scale, radius);
    const int segments = std::clamp(static_cast<int>(radius / (2.0f * pixelSize / scale)), 3, 16);

    // The outline: four quarter circles, counter-clockwise from the lower-right corner.
    struct P {
        Vec2 pos;
        Vec2 normal;
    };
    std::vector<P> outline;
    outline.reserve(static_cast<std::size_t>(4 * (segments + 1)));
    const Vec2 centers[4] = {{local.xMax() - radius, local.yMin() + radius},
                             {local.xMax() - radius, local.yMax() - radius},
                             {local.xMin() + radius, local.yMax() - radius},
                             {local.xMin() + radius, local.yMin() + radius}};
    for (int corner = 0; corner < 4; ++corner) {
        float start = -kPi * 0.5f + static_cast<float>(corner) * kPi * 0.5f;
        for (int s = 0; s <= segments; ++s) {
            float a = start + (kPi * 0.5f) * static_cast<float>(s) / static_cast<float>(segments);
            Vec2 n{std::cos(a), std::sin(a)};
            outline.push_back({centers[corner] + n * radius, n});
        }
    }

    auto toWorld = [&](Vec2 p) { return origin + axisX * p.x + axisY * p.y; };
    auto uvAt = [&](Vec2 p) {
        float u = (p.x - local.x) / local.width;
        float vFromTop = 1.0f - (p.y - local.y) / local.height;
        return Vec2{uvMin.x + (uvMax.x - uvMin.x) * u, uvMin.y + (uvMax.y - uvMin.y) * vFromTop};
    };
    auto vertex = [&](Vec2 p, Color c) { return DrawVertex{toWorld(p), c, uvAt(p)}; };

    // Each corner is a fan around its own centre and the middle is three upright rectangles: a
    // software rasteriser tests every pixel of a triangle's bounding box, and one fan around the
    // card's centre made each sliver's box half the card.
    DrawCommand& cmd = Triangles(*this, image, flash);
    const Color clear = color.WithAlpha(0.0f);
    const std::size_t n = outline.size();
    const std::size_t perCorner = static_cast<std::size_t>(segments) + 1;
    for (std::size_t i = 0; i < n; ++i) {
        const P& a = outline[i];
        const P& b = outline[(i + 1) % n];
        // The solid part ends half a pixel inside the edge; a ring fades out across the edge.
        Vec2 ai = a.pos - a.normal * (feather * 0.5f);
        Vec2 bi = b.pos - b.normal * (feather * 0.5f);
        Vec2 ao = a.pos + a.normal * (feather * 0.5f);
        Vec2 bo = b.pos + b.normal * (feather * 0.5f);
        if (i % perCorner != perCorner - 1) {
            cmd.vertices.push_back(vertex(centers[i / perCorner], color));
            cmd.vertices.push_back(vertex(ai, color));
            cmd.vertices.push_back(vertex(bi, color));
        }
        cmd.vertices.push_back(vertex(ai, color));
        cmd.vertices.push_back(vertex(ao, clear));
        cmd.vertices.push_back(vertex(bo, clear));
        cmd.vertices.push_back(vertex(ai, color));
        cmd.vertices.push_back(vertex(bo, clear));
        cmd.vertices.push_back(vertex(bi, color));
    }
    auto rect = [&](float x0, float y0, float x1, float y1) {
        if (x1 <= x0 || y1 <= y0) {
            return;  // a pill has no straight middle
        }
        const Vec2 corners[6] = {{x0, y0}, {x0, y1}, {x1, y1}, {x0, y0}, {x1, y1}, {x1, y0}};
        for (const Vec2& corner : corners) {
            cmd.vertices.push_back(vertex(corner, color));
        }
    };
    const float inset = feather * 0.5f;
    rect(local.xMin() + radius, local.yMin() + inset, local.xMax() - radius, local.yMax() - inset);
    rect(local.xMin() + inset, local.yMin() + radius, local.xMin() + radius, local.yMax() - radius);
    rect(local.xMax() - radius, local.yMin() + radius, local.xMax() - inset, local.yMax() - radius);
}

void DrawList::PushClip(Rect canvasRect) {
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::PushClip;
    // Walk passes a rectangle already narrowed by the enclosing masks.
    cmd.clip = canvasRect;
    commands.push_back(std::move(cmd));
}

void DrawList::PopClip() {
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::PopClip;
    commands.push_back(std::move(cmd));
}

namespace {

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin());
    float y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax());
    float y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that do not meet give zero size, never a negative one: x ranges 0 to 10 and 20 to
    // 30 become 20 to 20.
    return Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// Sibling order is drawing order: an object, then its children, the last on top. Inactive
// subtrees are never entered.
void Walk(const GameObject* go, float alpha, const Rect* clip, DrawList& out) {
    if (!go->activeInHierarchy()) {
        return;
    }
    const RectTransform* rt = nullptr;
    const Graphic* graphic = nullptr;
    const RectMask2D* mask = nullptr;
    go->ForEachComponent([&](Component* c) {
        if (!c->enabled()) {
            return;
        }
        if (auto* g = c->As<CanvasGroup>()) {
            alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
        } else if (!rt && (rt = c->As<RectTransform>())) {
        } else if (!graphic && (graphic = c->As<Graphic>())) {
        } else if (!mask) {
            mask = c->As<RectMask2D>();
        }
    });
    if (alpha <= 0.0f) {
        return;
    }
    if (rt) {
        rt->Refresh();
    }
    if (graphic && rt) {
        if (!clip || clip->Overlaps(rt->WorldRect())) {
            graphic->Populate(out, alpha);
        }
    }
    Rect masked;
    if (mask && rt) {
        masked = clip ? Intersect(*clip, rt->WorldRect()) : rt->WorldRect();
        clip = &masked;
        out.PushClip(masked);
    }
    const std::vector<GameObject*>& children = go->activeChildren();
    for (std::size_t i = 0; i < children.size(); ++i) {
        Walk(children[i], alpha, clip, out);
    }
    if (mask && rt) {
        out.PopClip();
    }
}

}  // namespace

void DrawList::BuildCanvas(const Canvas& canvas, DrawList& out) {
    if (const GameObject* go = canvas.gameObject()) {
        Walk(go, 1.0f, nullptr, out);
    }
}

DrawList DrawList::BuildAll(float pixelSize) {
    DrawList list;
    // Set before any canvas is built, because rounded rectangles derive their edge width and
    // segment count from it.
    list.pixelSize = pixelSize;
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        BuildCanvas(*canvas, list);
    }
    return list;
}

}  // namespace engine
