#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/ui/Sprite.h"

namespace engine::sdl {

// Decodes images with SDL_image into RGBA pixels (no video needed).
class SdlImages : public IImageLoader {
public:
    std::shared_ptr<ImageData> Load(const std::string& path) override;

    // Installs a process-wide instance as Sprite's loader.
    static void Install();
};

}  // namespace engine::sdl
