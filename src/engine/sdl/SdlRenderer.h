#pragma once

#include <filesystem>
#include <memory>

struct SDL_Renderer;

namespace engine {
struct DrawList;
}

namespace engine::sdl {

class SdlFonts;

// Draws the UI with SDL_RenderGeometry: shapes, sprites (textures cached by image), text runs
// rendered with SDL_ttf at the window's scale (cached by run), clip rectangles.
//
// The backend calls DrawCanvas once per frame between clear and present: it updates the canvas's
// window mapping from the renderer's output size, builds the draw list of every active canvas and
// draws it, letterboxed.
void DrawCanvas(SDL_Renderer* renderer);
// All of DrawCanvas but the drawing: the window mapping and the draw list, whose building places
// the rectangles as a drawn frame does. Headless frames nobody sees take this path.
void PrepareCanvas(SDL_Renderer* renderer);
// The same, handing back the list for drawing (RenderDrawList) or comparing with the last one.
engine::DrawList BuildFrameList(SDL_Renderer* renderer);
// Draws an already built list (tests, tools) with the current Canvas mapping.
void RenderDrawList(SDL_Renderer* renderer, const engine::DrawList& list);
// Releases the cached textures of a renderer that is going away.
void ReleaseRendererCaches(SDL_Renderer* renderer);

// Renders every active canvas offscreen with the software renderer at width x height window
// pixels and saves a PNG; needs no video. False (logged) on failure.
bool RenderCanvasToPng(const std::filesystem::path& file, int width, int height);

// The fonts used to render text: the installed Fonts provider when it is an SdlFonts, else one
// made for Files::AssetPath("fonts").
SdlFonts& RenderFonts();

}  // namespace engine::sdl
