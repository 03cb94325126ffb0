#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/ui/Fonts.h"

// SDL types stay out of headers.
struct _TTF_Font;
struct SDL_Surface;

namespace engine::sdl {

// Fonts from a folder of .ttf files (assets/fonts), opened once per face and size with SDL_ttf.
// Works without video: the same object measures headless and renders on screen. Initialises
// SDL_ttf itself if needed.
class SdlFonts : public IFontProvider {
public:
    explicit SdlFonts(std::filesystem::path fontsDir);
    ~SdlFonts() override;
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    FontMetrics Metrics(const FontKey& font) override;
    float MeasureWidth(const FontKey& font, std::string_view utf8) override;

    // A white, anti-aliased rendering of the run at `pixelSize` (window pixels); the caller owns
    // the surface. Null for an empty run or a missing font.
    SDL_Surface* Render(const FontKey& font, int pixelSize, std::string_view utf8);

    // The file for a face: "<family>-Bold.ttf" etc., else "<family>.ttf" (styled by SDL_ttf).
    std::filesystem::path FileFor(const std::string& family, FontStyle style) const;

    // Makes and installs one as Fonts::Provider for the assets' fonts folder; returns it.
    static std::shared_ptr<SdlFonts> Install(const std::filesystem::path& fontsDir);

    // Text is rendered at the window's scale, so every window size asks for other pixel sizes:
    // past this many open faces the least recently used are closed (and reopened if asked for).
    static constexpr std::size_t kMaxOpenFaces = 160;
    std::size_t OpenFaceCount() const;

private:
    struct OpenFace {
        _TTF_Font* font = nullptr;
        std::uint64_t lastUsed = 0;
    };

    _TTF_Font* Open(const std::string& family, FontStyle style, int size);
    _TTF_Font* Remember(std::string key, _TTF_Font* font);
    void CloseLeastUsed();

    std::filesystem::path dir_;
    // A fallback face is stored under the key asked for too: several keys, one face.
    std::unordered_map<std::string, OpenFace> open_;
    std::uint64_t uses_ = 0;
    std::unordered_map<std::string, float> widths_;
    bool ownsTtf_ = false;
};

}  // namespace engine::sdl
