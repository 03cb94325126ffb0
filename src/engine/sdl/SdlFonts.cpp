#include "engine/sdl/SdlFonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"

namespace engine::sdl {

namespace {

const char* Suffix(FontStyle style) {
    switch (style) {
        case FontStyle::Bold:
            return "-Bold";
        case FontStyle::Italic:
            return "-Oblique";
        case FontStyle::BoldAndItalic:
            return "-BoldOblique";
        case FontStyle::Normal:
            break;
    }
    return "";
}

// The parts are joined with '|', so a size 20 face whose style has the value 1 gets "family|1|20".
std::string FaceKey(const std::string& family, FontStyle style, int size) {
    return family + '|' + std::to_string(static_cast<int>(style)) + '|' + std::to_string(size);
}

// Font names come from scene data; they only ever name a file in the fonts folder.
bool IsPlainName(const std::string& name) {
    // An empty name, a slash, a backslash or ".." anywhere disqualifies the name, so "sub/face" is
    // refused even if such a file exists.
    return !name.empty() && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find("..") == std::string::npos;
}

}  // namespace

SdlFonts::SdlFonts(std::filesystem::path fontsDir) : dir_(std::move(fontsDir)) {
    if (TTF_WasInit() == 0) {
        if (TTF_Init() != 0) {
            Log::Error(std::string("SDL_ttf could not start: ") + TTF_GetError());
        } else {
            // Ownership is recorded only if this object started SDL_ttf, so the destructor does
            // not quit a library that others are using.
            ownsTtf_ = true;
        }
    }
}

SdlFonts::~SdlFonts() {
    if (TTF_WasInit() != 0) {
        // Fallback faces are stored under several keys: close each face once.
        std::set<TTF_Font*> faces;
        for (auto& [key, face] : open_) {
            if (face.font) {
                faces.insert(face.font);
            }
        }
        for (TTF_Font* font : faces) {
            TTF_CloseFont(font);
        }
    }
    open_.clear();
    if (ownsTtf_ && TTF_WasInit() != 0) {
        TTF_Quit();
    }
}

std::filesystem::path SdlFonts::FileFor(const std::string& family, FontStyle style) const {
    // The system's copy of the same faces (Debian's fonts-dejavu-core) stands in when the asset
    // folder has none, so that even the screen saying the assets are missing can be read.
    static const std::filesystem::path kSystemFonts = "/usr/share/fonts/truetype/dejavu";
    for (const std::filesystem::path& dir : {dir_, kSystemFonts}) {
        std::error_code error;
        const std::filesystem::path styled = dir / (family + Suffix(style) + ".ttf");
        if (style != FontStyle::Normal && std::filesystem::exists(styled, error))
            return styled;
        const std::filesystem::path plain = dir / (family + ".ttf");
        if (std::filesystem::exists(plain, error))
            return plain;
    }
    return dir_ / (family + ".ttf");
}

TTF_Font* SdlFonts::Open(const std::string& family, FontStyle style, int size) {
    size = std::clamp(size, 1, 1000);
    if (TTF_WasInit() == 0) {
        // Somebody shut SDL_ttf down (a backend's shutdown): the open faces died with it.
        open_.clear();
        if (TTF_Init() != 0) {
            Log::Error(std::string("SDL_ttf could not start: ") + TTF_GetError());
            return nullptr;
        }
        ownsTtf_ = true;
    }
    std::string key = FaceKey(family, style, size);
    auto it = open_.find(key);
    if (it != open_.end()) {
        it->second.lastUsed = ++uses_;
        return it->second.font;
    }
    TTF_Font* font = nullptr;
    if (IsPlainName(family)) {
        std::filesystem::path file = FileFor(family, style);
        font = TTF_OpenFont(file.string().c_str(), size);
        if (!font && family != Fonts::kDefaultFamily) {
            Log::Warning("Font " + file.string() + " not found, using " + Fonts::kDefaultFamily);
            return Remember(std::move(key), Open(Fonts::kDefaultFamily, style, size));
        }
        if (!font) {
            Log::Error("Font " + file.string() + " could not be opened: " + TTF_GetError());
        } else if (style != FontStyle::Normal &&
                   FileFor(family, style).filename() == family + ".ttf") {
            // No file for the style: let SDL_ttf embolden or slant the regular face.
            int flags = 0;
            if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic)
                flags |= TTF_STYLE_BOLD;
            if (style == FontStyle::Italic || style == FontStyle::BoldAndItalic)
                flags |= TTF_STYLE_ITALIC;
            TTF_SetFontStyle(font, flags);
        }
    } else {
        Log::Error("Font name refused: " + family);
    }
    return Remember(std::move(key), font);
}

TTF_Font* SdlFonts::Remember(std::string key, TTF_Font* font) {
    open_[std::move(key)] = OpenFace{font, ++uses_};
    if (open_.size() > kMaxOpenFaces) {
        CloseLeastUsed();
    }
    return font;
}

std::size_t SdlFonts::OpenFaceCount() const {
    return open_.size();
}

void SdlFonts::CloseLeastUsed() {
    // Down to three quarters, so that a resize does not close a face at every new size. A face's
    // last use is the latest of its keys'; the one just opened is the newest and stays.
    std::unordered_map<TTF_Font*, std::uint64_t> lastUse;
    for (const auto& [key, face] : open_) {
        std::uint64_t& last = lastUse[face.font];
        last = std::max(last, face.lastUsed);
    }
    std::vector<std::pair<std::uint64_t, TTF_Font*>> byAge;
    byAge.reserve(lastUse.size());
    for (const auto& [font, last] : lastUse) {
        byAge.emplace_back(last, font);
    }
    std::sort(byAge.begin(), byAge.end());
    std::set<TTF_Font*> closing;
    std::size_t keys = open_.size();
    const std::size_t keep = kMaxOpenFaces * 3 / 4;
    for (const auto& [last, font] : byAge) {
        if (keys <= keep) {
            break;
        }
        closing.insert(font);
        for (const auto& [key, face] : open_) {
            keys -= face.font == font ? 1 : 0;
        }
    }
    for (auto it = open_.begin(); it != open_.end();) {
        it = closing.count(it->second.font) != 0 ? open_.erase(it) : std::next(it);
    }
    for (TTF_Font* font : closing) {
        if (font) {
            TTF_CloseFont(font);
        }
    }
}

FontMetrics SdlFonts::Metrics(const FontKey& key) {
    TTF_Font* font = Open(key.family, key.style, key.size);
    // Without a font, proportions of the size stand in so that layout can go on: size 20 gives
    // 15.2, 4.8 and 23.4.
    if (!font) {
        float s = static_cast<float>(key.size);
        return {0.76f * s, 0.24f * s, 1.17f * s};
    }
    // SDL_ttf reports the descent as a negative number below the baseline; it is negated to give a
    // positive distance, like the estimate above.
    return {static_cast<float>(TTF_FontAscent(font)), static_cast<float>(-TTF_FontDescent(font)),
            static_cast<float>(TTF_FontLineSkip(font))};
}

float SdlFonts::MeasureWidth(const FontKey& key, std::string_view utf8) {
    if (utf8.empty()) {
        return 0.0f;
    }
    std::string cacheKey = FaceKey(key.family, key.style, key.size);
    // A control character separates the face from the text, so the end of the key cannot be
    // confused with digits at the start of a run.
    cacheKey.push_back('\x1f');
    cacheKey.append(utf8);
    auto it = widths_.find(cacheKey);
    if (it != widths_.end()) {
        return it->second;
    }
    TTF_Font* font = Open(key.family, key.style, key.size);
    int w = 0;
    int h = 0;
    // A string_view need not end in a zero byte, but SDL_ttf expects a C string, hence the copy.
    std::string text(utf8);
    if (font) {
        TTF_SizeUTF8(font, text.c_str(), &w, &h);
    }
    // The whole cache is dropped once it holds more than 65536 runs; entries are cheap to measure
    // again, so no usage order is kept.
    if (widths_.size() > 65536) {
        widths_.clear();
    }
    widths_.emplace(std::move(cacheKey), static_cast<float>(w));
    return static_cast<float>(w);
}

SDL_Surface* SdlFonts::Render(const FontKey& key, int pixelSize, std::string_view utf8) {
    if (utf8.empty()) {
        return nullptr;
    }
    TTF_Font* font = Open(key.family, key.style, pixelSize);
    if (!font) {
        return nullptr;
    }
    std::string text(utf8);
    // White is used so that the renderer can tint the texture with any vertex colour without
    // rendering the text again.
    return TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
}

std::shared_ptr<SdlFonts> SdlFonts::Install(const std::filesystem::path& fontsDir) {
    auto fonts = std::make_shared<SdlFonts>(fontsDir);
    Fonts::SetProvider(fonts);
    return fonts;
}

}  // namespace engine::sdl
