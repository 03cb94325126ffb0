#include "engine/sdl/SdlImages.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/platform/Log.h"

namespace engine::sdl {

std::shared_ptr<ImageData> SdlImages::Load(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        return nullptr;
    }
    // PNGs with alpha decode straight to RGBA: a conversion would only copy them once more.
    SDL_Surface* rgba = loaded;
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    if (!rgba) {
        Log::Error("Image " + path + " could not be converted: " + SDL_GetError());
        return nullptr;
    }
    auto image = std::make_shared<ImageData>();
    image->width = rgba->w;
    image->height = rgba->h;
    image->rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(image->rgba.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

void SdlImages::Install() {
    // Sprite is given a bare pointer, so the loader is static and outlives this call.
    static SdlImages loader;
    Sprite::SetLoader(&loader);
}

}  // namespace engine::sdl
