#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Canvas;

struct DrawVertex {
    Vec2 position;  // canvas pixels, y up
    Color color;    // straight alpha, already multiplied by group alphas
    Vec2 uv;        // texture coordinates, v down (top row 0) as textures are stored
};

// One drawing step. The renderer in engine/sdl turns canvas pixels into window pixels.
struct DrawCommand {
    enum class Kind {
        Triangles,  // vertices (3 per triangle), textured when `image` is set
        Text,       // one run of text in one font
        PushClip,   // intersect the clip with `clip`
        PopClip,
    };
    Kind kind = Kind::Triangles;

    // Triangles
    std::vector<DrawVertex> vertices;
    std::shared_ptr<const ImageData> image;
    float flash = 0.0f;  // 0..1: blend the texture towards white, keeping its alpha

    // Text: `text` in `font`, the run's top-left corner at `origin` (canvas pixels) with the
    // element's world axes (x and y unit vectors in canvas pixels, for scale and rotation).
    std::string text;
    FontKey font;
    Color color;
    Vec2 origin;
    Vec2 axisX{1.0f, 0.0f};
    Vec2 axisY{0.0f, 1.0f};
    float width = 0.0f;
    float height = 0.0f;
    // A later run of the same line: a renderer that draws glyphs at another pixel size than
    // they were measured at places it right after the previous run, so rounding never eats the
    // blank between two styles.
    bool continuesLine = false;

    // PushClip: axis-aligned, canvas pixels.
    Rect clip;
};

// Everything one frame draws, back to front.
struct DrawList {
    std::vector<DrawCommand> commands;

    // Canvas pixels per window pixel: the width of the soft edge of shapes. 1 draws at canvas
    // resolution.
    float pixelSize = 1.0f;

    void Clear() { commands.clear(); }

    // A hash of everything the list draws: equal signatures draw the same picture, so a frame
    // whose list signs as the last one's needs no drawing.
    std::uint64_t Signature() const;

    // --- building blocks used by the graphics ----------------------------------------------
    // A filled quad from four corners (lower-left, upper-left, upper-right, lower-right).
    void AddQuad(const Vec2 corners[4], Color color);
    void AddTexturedQuad(const Vec2 corners[4], Color color, Vec2 uvMin, Vec2 uvMax,
                         std::shared_ptr<const ImageData> image, float flash);
    // A rounded rectangle in a local frame (origin + x/y axes, see DrawCommand) with a soft edge
    // one window pixel wide. Textured (uv over the whole rectangle) when `image` is set.
    void AddRoundedRect(Rect local, float radius, Vec2 origin, Vec2 axisX, Vec2 axisY, Color color,
                        std::shared_ptr<const ImageData> image = nullptr, float flash = 0.0f,
                        Vec2 uvMin = {0, 0}, Vec2 uvMax = {1, 1});
    void PushClip(Rect canvasRect);
    void PopClip();

    // Builds the whole frame: every active canvas in drawing order.
    static DrawList BuildAll(float pixelSize = 1.0f);
    // One canvas (and its active subtree in sibling order).
    static void BuildCanvas(const Canvas& canvas, DrawList& out);
};

}  // namespace engine
