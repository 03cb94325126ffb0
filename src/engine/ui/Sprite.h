#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiTypes.h"

namespace engine {

// Decoded pixels, 8-bit RGBA, straight alpha, rows top to bottom.
struct ImageData {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    // Stable identity for renderer caches (never reused within a process).
    std::uint64_t id = 0;

    // Alpha (0..1) at a texture coordinate (u right, v UP from the bottom row), clamped.
    float AlphaAt(float u, float v) const;
};

// Decodes image files; engine/sdl implements it with SDL_image (which needs no video).
class IImageLoader {
public:
    virtual ~IImageLoader() = default;
    // Null when the file is missing or undecodable.
    virtual std::shared_ptr<ImageData> Load(const std::string& path) = 0;
};

// An image with its 9-slice borders. Copies share the pixels.
struct Sprite {
    std::string name;
    std::shared_ptr<const ImageData> image;
    SpriteBorder border;

    float width() const { return image ? static_cast<float>(image->width) : 0.0f; }
    float height() const { return image ? static_cast<float>(image->height) : 0.0f; }

    // "avatar" or "ui/avatar.png" from assets/images (".png" is added when there is no
    // extension), loaded once and cached by name. Null (logged once) when it cannot be loaded.
    static std::shared_ptr<const Sprite> Load(std::string_view name, SpriteBorder border = {});
    // Starts decoding these sprites on worker threads, so that the first screen's large images
    // are ready when it is built (the window and renderer take far longer to create). A later
    // Load of one waits for its decode; loads them in place where threads are not available.
    static void Prefetch(const std::vector<std::string>& names);
    // A sprite from pixels made in code (a generated pattern, tests).
    static std::shared_ptr<const Sprite> FromImage(std::string name,
                                                   std::shared_ptr<ImageData> image,
                                                   SpriteBorder border = {});

    // The loader used by Load (null: every Load fails). Not owned.
    static void SetLoader(IImageLoader* loader);
    static IImageLoader* Loader();
    // Every image one opaque white pixel, on purpose (no warning): for runs that draw nothing.
    static void UseBlankImages();
    static void ClearCache();
};

}  // namespace engine
