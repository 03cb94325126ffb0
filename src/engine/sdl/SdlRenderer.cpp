#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"

namespace engine::sdl {

namespace {

// An entry with a null texture is valid and records a failed attempt, so the work is not repeated
// while the entry stays in use.
struct CachedTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    int advance = 0;  // text: where the next run starts, without the room left for overhang
    long lastUsed = 0;
};

// Textures belong to the renderer that made them, so each renderer has its own set. The two image
// maps use the same ids but hold different pixels: the picture itself and its white silhouette.
struct RendererCache {
    std::unordered_map<std::uint64_t, CachedTexture> images;
    std::unordered_map<std::uint64_t, CachedTexture> flashImages;
    std::unordered_map<std::string, CachedTexture> texts;
    long frame = 0;
};

// The key is the renderer's address, which a later renderer may be given again. An entry left
// behind would then offer it textures that died with the old one.
std::unordered_map<SDL_Renderer*, RendererCache>& Caches() {
    static std::unordered_map<SDL_Renderer*, RendererCache> caches;
    return caches;
}

// Canvas pixels to the renderer's output pixels, letterboxed.
struct Mapping {
    float scale = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
    int outWidth = 0;
    int outHeight = 0;

    SDL_FPoint operator()(Vec2 p) const {
        return {x + p.x * scale, y + (Canvas::Height() - p.y) * scale};
    }
    SDL_Rect Viewport() const {
        return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                static_cast<int>(std::lround(Canvas::kReferenceWidth * scale)),
                static_cast<int>(std::lround(Canvas::Height() * scale))};
    }
};

Mapping MappingFor(SDL_Renderer* renderer) {
    Mapping m;
    SDL_GetRendererOutputSize(renderer, &m.outWidth, &m.outHeight);
    m.scale = std::min(static_cast<float>(m.outWidth) / Canvas::kReferenceWidth,
                       static_cast<float>(m.outHeight) / Canvas::Height());
    if (m.scale <= 0.0f) {
        m.scale = 1.0f;
    }
    m.x = (static_cast<float>(m.outWidth) - Canvas::kReferenceWidth * m.scale) * 0.5f;
    m.y = (static_cast<float>(m.outHeight) - Canvas::Height() * m.scale) * 0.5f;
    return m;
}

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}

SDL_Color ToSdl(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

SDL_Texture* MakeTexture(SDL_Renderer* renderer, const ImageData& image, bool silhouette) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!texture) {
        Log::Error(std::string("Texture could not be made: ") + SDL_GetError());
        return nullptr;
    }
    if (silhouette) {
        // White with the image's alpha: drawn over the image it makes the flash.
        std::vector<std::uint8_t> white(image.rgba);
        // Only the three colour bytes of each pixel are overwritten; the fourth, the alpha, keeps
        // the image's outline.
        for (std::size_t i = 0; i + 3 < white.size(); i += 4) {
            white[i] = white[i + 1] = white[i + 2] = 255;
        }
        SDL_UpdateTexture(texture, nullptr, white.data(), image.width * 4);
    } else {
        SDL_UpdateTexture(texture, nullptr, image.rgba.data(), image.width * 4);
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

SDL_Texture* ImageTexture(SDL_Renderer* renderer, RendererCache& cache, const ImageData& image,
                          bool silhouette) {
    auto& map = silhouette ? cache.flashImages : cache.images;
    // The id alone identifies an image, so changed pixels under the same id would not be uploaded
    // while the entry lives.
    auto it = map.find(image.id);
    if (it == map.end()) {
        CachedTexture entry;
        entry.texture = MakeTexture(renderer, image, silhouette);
        entry.width = image.width;
        entry.height = image.height;
        it = map.emplace(image.id, entry).first;
    }
    it->second.lastUsed = cache.frame;
    return it->second.texture;
}

const CachedTexture* TextTexture(SDL_Renderer* renderer, RendererCache& cache, SdlFonts& fonts,
                                 const FontKey& font, int pixelSize, const std::string& text) {
    // The key uses the size in output pixels, so resizing the window makes new textures and the
    // old ones age out. The colour is left out because the text is stored white and tinted when
    // drawn.
    std::string key = font.family + '|' + std::to_string(static_cast<int>(font.style)) + '|' +
                      std::to_string(pixelSize) + '\x1f' + text;
    auto it = cache.texts.find(key);
    if (it == cache.texts.end()) {
        CachedTexture entry;
        // The glyph renderer cuts the surface at the last advance, which shaves the slanted
        // edge off a final italic letter; a trailing blank leaves room for it.
        if (SDL_Surface* surface = fonts.Render(font, pixelSize, text + " ")) {
            entry.texture = SDL_CreateTextureFromSurface(renderer, surface);
            // The advance is measured without the added blank; otherwise the next run on the line
            // would start one space too far right.
            entry.advance = static_cast<int>(
                fonts.MeasureWidth(FontKey{font.family, font.style, pixelSize}, text));
            entry.width = surface->w;
            entry.height = surface->h;
            SDL_FreeSurface(surface);
            if (entry.texture) {
                SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
            }
        }
        it = cache.texts.emplace(std::move(key), entry).first;
    }
    it->second.lastUsed = cache.frame;
    // The pointer stays valid while other runs are added, since unordered_map does not move its
    // elements; eviction waits until the whole list is drawn.
    return it->second.texture ? &it->second : nullptr;
}

template <class Map>
void Evict(Map& map, long frame, long maxAge) {
    for (auto it = map.begin(); it != map.end();) {
        // With maxAge 300, a texture last used in frame 100 survives frame 400 and goes in frame
        // 401. With maxAge 0, only those used in the current frame stay.
        if (frame - it->second.lastUsed > maxAge) {
            if (it->second.texture) {
                SDL_DestroyTexture(it->second.texture);
            }
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r;
    // Rectangles that do not overlap give one of zero size, so further clips nested inside it stay
    // empty too.
    if (!SDL_IntersectRect(&a, &b, &r)) {
        r = {a.x, a.y, 0, 0};
    }
    return r;
}

// A texture copy standing in for two triangles.
struct Copy {
    SDL_Rect src;
    SDL_FRect dst;
    int flip;
    SDL_Color color;
};

// Two triangles that make an upright rectangle of one colour, with texture coordinates that
// follow its axes: drawn as a texture copy instead, because the software renderer's triangle
// filler garbles large textured triangles (a full-screen picture came out half noise).
bool CopyFor(SDL_Texture* texture, const SDL_Vertex* v, Copy& copy) {
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int i = 0; i < 6; ++i) {
        x0 = std::min(x0, v[i].position.x);
        x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y);
        y1 = std::max(y1, v[i].position.y);
    }
    constexpr float kEps = 0.01f;
    auto near = [](float a, float b) { return std::fabs(a - b) <= kEps; };
    float u0 = -1, u1 = -1, t0 = -1, t1 = -1;  // the coordinates at x0, x1, y0, y1
    auto agree = [](float& slot, float value) {
        if (slot < 0)
            slot = value;
        return std::fabs(slot - value) <= 1e-4f;
    };
    for (int i = 0; i < 6; ++i) {
        const SDL_Vertex& p = v[i];
        const bool left = near(p.position.x, x0), right = near(p.position.x, x1);
        const bool top = near(p.position.y, y0), bottom = near(p.position.y, y1);
        if ((!left && !right) || (!top && !bottom) || p.color.r != v[0].color.r ||
            p.color.g != v[0].color.g || p.color.b != v[0].color.b || p.color.a != v[0].color.a)
            return false;
        if (!agree(left ? u0 : u1, p.tex_coord.x) || !agree(top ? t0 : t1, p.tex_coord.y))
            return false;
    }
    if (u0 < 0 || u1 < 0 || t0 < 0 || t1 < 0 || x1 - x0 <= kEps || y1 - y0 <= kEps)
        return false;
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    copy.src = {static_cast<int>(std::lround(std::min(u0, u1) * static_cast<float>(w))),
                static_cast<int>(std::lround(std::min(t0, t1) * static_cast<float>(h))),
                static_cast<int>(std::lround(std::fabs(u1 - u0) * static_cast<float>(w))),
                static_cast<int>(std::lround(std::fabs(t1 - t0) * static_cast<float>(h)))};
    if (copy.src.w <= 0 || copy.src.h <= 0)
        return false;
    copy.dst = {x0, y0, x1 - x0, y1 - y0};
    copy.flip = (u0 > u1 ? SDL_FLIP_HORIZONTAL : 0) | (t0 > t1 ? SDL_FLIP_VERTICAL : 0);
    copy.color = v[0].color;
    return true;
}

// Shapes of one texture share a command: every rectangle in it must be copyable (a wrapped
// texture comes as two), else the whole command goes through the triangle filler.
bool DrawAsCopy(SDL_Renderer* renderer, SDL_Texture* texture, const std::vector<SDL_Vertex>& v) {
    if (!texture || v.empty() || v.size() % 6 != 0 || v.size() > 6 * 4)
        return false;
    Copy copies[4];
    const std::size_t count = v.size() / 6;
    for (std::size_t i = 0; i < count; ++i) {
        if (!CopyFor(texture, &v[i * 6], copies[i]))
            return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const Copy& c = copies[i];
        SDL_SetTextureColorMod(texture, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(texture, c.color.a);
        SDL_RenderCopyExF(renderer, texture, &c.src, &c.dst, 0.0, nullptr,
                          static_cast<SDL_RendererFlip>(c.flip));
    }
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    return true;
}

void DrawTriangles(SDL_Renderer* renderer, RendererCache& cache, const Mapping& map,
                   const DrawCommand& cmd, std::vector<SDL_Vertex>& vertices) {
    vertices.clear();
    vertices.reserve(cmd.vertices.size());
    for (const DrawVertex& v : cmd.vertices) {
        vertices.push_back({map(v.position), ToSdl(v.color), {v.uv.x, v.uv.y}});
    }
    SDL_Texture* texture = cmd.image ? ImageTexture(renderer, cache, *cmd.image, false) : nullptr;
    if (!DrawAsCopy(renderer, texture, vertices)) {
        SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                           nullptr, 0);
    }
    if (cmd.image && cmd.flash > 0.0f) {
        SDL_Texture* white = ImageTexture(renderer, cache, *cmd.image, true);
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            vertices[i].color = {255, 255, 255, Channel(cmd.vertices[i].color.a * cmd.flash)};
        }
        if (!DrawAsCopy(renderer, white, vertices)) {
            SDL_RenderGeometry(renderer, white, vertices.data(), static_cast<int>(vertices.size()),
                               nullptr, 0);
        }
    }
}

// `penX` is where the previous upright run of the line ended, in output pixels.
void DrawText(SDL_Renderer* renderer, RendererCache& cache, const Mapping& map,
              const DrawCommand& cmd, float& penX) {
    // Rendered at the window's scale, so a glyph pixel is a screen pixel.
    const int pixelSize =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(cmd.font.size) * map.scale)));
    const CachedTexture* tex =
        TextTexture(renderer, cache, RenderFonts(), cmd.font, pixelSize, cmd.text);
    if (!tex) {
        return;
    }
    const float w = static_cast<float>(tex->width) / map.scale;
    const float h = static_cast<float>(tex->height) / map.scale;
    SDL_FPoint tl = map(cmd.origin);
    SDL_FPoint tr = map(cmd.origin + cmd.axisX * w);
    SDL_FPoint bl = map(cmd.origin - cmd.axisY * h);
    SDL_FPoint br = map(cmd.origin + cmd.axisX * w - cmd.axisY * h);
    const bool upright = cmd.axisX == Vec2{1, 0} && cmd.axisY == Vec2{0, 1};
    if (upright) {
        // Whole pixels keep unscaled text sharp.
        tl.x = cmd.continuesLine ? std::max(std::round(tl.x), penX) : std::round(tl.x);
        tl.y = std::round(tl.y);
        tr = {tl.x + static_cast<float>(tex->width), tl.y};
        bl = {tl.x, tl.y + static_cast<float>(tex->height)};
        br = {tr.x, bl.y};
        penX = tl.x + static_cast<float>(tex->advance);
    }
    SDL_Color c = ToSdl(cmd.color);
    if (upright) {
        // A plain copy: the software renderer blits it far faster than two textured triangles.
        const SDL_FRect dst{tl.x, tl.y, static_cast<float>(tex->width),
                            static_cast<float>(tex->height)};
        SDL_SetTextureColorMod(tex->texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex->texture, c.a);
        SDL_RenderCopyF(renderer, tex->texture, nullptr, &dst);
        return;
    }
    SDL_SetTextureColorMod(tex->texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex->texture, 255);
    SDL_Vertex v[6] = {{bl, c, {0, 1}}, {tl, c, {0, 0}}, {tr, c, {1, 0}},
                       {bl, c, {0, 1}}, {tr, c, {1, 0}}, {br, c, {1, 1}}};
    SDL_RenderGeometry(renderer, tex->texture, v, 6, nullptr, 0);
}

}  // namespace

// The installed provider is preferred, so text is drawn with the same faces that measured it. If
// the provider is of another type, a private font set is created on first use and kept.
SdlFonts& RenderFonts() {
    if (auto* fonts = dynamic_cast<SdlFonts*>(&Fonts::Provider())) {
        return *fonts;
    }
    static SdlFonts fallback(Files::AssetPath("fonts"));
    return fallback;
}

void RenderDrawList(SDL_Renderer* renderer, const engine::DrawList& list) {
    RendererCache& cache = Caches()[renderer];
    ++cache.frame;
    const Mapping map = MappingFor(renderer);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

    // The backdrop around the canvas, then everything clipped to the canvas.
    const SDL_Rect view = map.Viewport();
    const Color backdrop = Canvas::BackdropColor();
    SDL_SetRenderDrawColor(renderer, Channel(backdrop.r), Channel(backdrop.g), Channel(backdrop.b),
                           255);
    SDL_Rect bars[4] = {{0, 0, map.outWidth, view.y},
                        {0, view.y + view.h, map.outWidth, map.outHeight - view.y - view.h},
                        {0, 0, view.x, map.outHeight},
                        {view.x + view.w, 0, map.outWidth - view.x - view.w, map.outHeight}};
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) {
            SDL_RenderFillRect(renderer, &bar);
        }
    }
    std::vector<SDL_Rect> clips{view};
    SDL_RenderSetClipRect(renderer, &clips.back());

    std::vector<SDL_Vertex> vertices;
    float penX = 0.0f;
    for (const DrawCommand& cmd : list.commands) {
        switch (cmd.kind) {
            case DrawCommand::Kind::Triangles:
                DrawTriangles(renderer, cache, map, cmd, vertices);
                break;
            case DrawCommand::Kind::Text:
                DrawText(renderer, cache, map, cmd, penX);
                break;
            case DrawCommand::Kind::PushClip: {
                SDL_FPoint a = map({cmd.clip.xMin(), cmd.clip.yMax()});
                SDL_FPoint b = map({cmd.clip.xMax(), cmd.clip.yMin()});
                SDL_Rect r{static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)), 0,
                           0};
                r.w = static_cast<int>(std::ceil(b.x)) - r.x;
                r.h = static_cast<int>(std::ceil(b.y)) - r.y;
                clips.push_back(Intersect(clips.back(), r));
                SDL_RenderSetClipRect(renderer, &clips.back());
                break;
            }
            case DrawCommand::Kind::PopClip:
                if (clips.size() > 1) {
                    clips.pop_back();
                }
                SDL_RenderSetClipRect(renderer, &clips.back());
                break;
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);

    // Text textures live while they are drawn; a long chat scrolls through many.
    Evict(cache.texts, cache.frame, cache.texts.size() > 2048 ? 0 : 300);
    Evict(cache.images, cache.frame, 3600);
    Evict(cache.flashImages, cache.frame, 600);
}

engine::DrawList BuildFrameList(SDL_Renderer* renderer) {
    int outWidth = 0;
    int outHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outWidth, &outHeight);
    if (SDL_Window* window = SDL_RenderGetWindow(renderer)) {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window, &w, &h);
        Canvas::SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
    } else {
        Canvas::SetScreenSize({static_cast<float>(outWidth), static_cast<float>(outHeight)});
    }
    const float scale = std::min(static_cast<float>(outWidth) / Canvas::kReferenceWidth,
                                 static_cast<float>(outHeight) / Canvas::Height());
    return engine::DrawList::BuildAll(scale > 0.0f ? 1.0f / scale : 1.0f);
}

void DrawCanvas(SDL_Renderer* renderer) {
    RenderDrawList(renderer, BuildFrameList(renderer));
}

void PrepareCanvas(SDL_Renderer* renderer) {
    BuildFrameList(renderer);
}

void ReleaseRendererCaches(SDL_Renderer* renderer) {
    auto& caches = Caches();
    auto it = caches.find(renderer);
    if (it == caches.end()) {
        return;
    }
    // Moving the frame number far ahead makes each entry older than the limit of 0, so Evict
    // destroys them all, including those drawn in the latest frame.
    Evict(it->second.texts, it->second.frame + 1000000, 0);
    Evict(it->second.images, it->second.frame + 1000000, 0);
    Evict(it->second.flashImages, it->second.frame + 1000000, 0);
    caches.erase(it);
}

bool RenderCanvasToPng(const std::filesystem::path& file, int width, int height) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error(std::string("Offscreen surface failed: ") + SDL_GetError());
        return false;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Log::Error(std::string("Software renderer failed: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return false;
    }
    const Vec2 savedScreen = Canvas::ScreenSize();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    DrawCanvas(renderer);
    SDL_RenderFlush(renderer);
    Canvas::SetScreenSize(savedScreen);
    const bool saved = IMG_SavePNG(surface, file.string().c_str()) == 0;
    if (!saved) {
        Log::Error("PNG could not be written: " + file.string() + ": " + IMG_GetError());
    }
    ReleaseRendererCaches(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace engine::sdl
