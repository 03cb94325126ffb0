#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/UiTypes.h"

namespace engine {

// One face at one size. family is a font file name without style suffix and extension in
// assets/fonts ("DejaVuSans", "DejaVuSansMono"); the style picks the "-Bold", "-Oblique" or
// "-BoldOblique" file. size is in canvas pixels.
struct FontKey {
    std::string family = "DejaVuSans";
    FontStyle style = FontStyle::Normal;
    int size = 30;

    bool operator==(const FontKey&) const = default;
};

struct FontMetrics {
    float ascent = 0.0f;    // above the baseline
    float descent = 0.0f;   // below the baseline, positive
    float lineSkip = 0.0f;  // baseline to baseline
};

// Measures text with the real font. engine/sdl implements it with SDL_ttf (which needs no video);
// the same object is used headless and on screen so that layout is identical.
class IFontProvider {
public:
    virtual ~IFontProvider() = default;
    virtual FontMetrics Metrics(const FontKey& font) = 0;
    // Advance width of a UTF-8 run in canvas pixels.
    virtual float MeasureWidth(const FontKey& font, std::string_view utf8) = 0;
};

// The process-wide font provider. Without one, an approximation (0.55 em per character) keeps
// headless code running, and a warning is logged once.
class Fonts {
public:
    static void SetProvider(std::shared_ptr<IFontProvider> provider);
    static IFontProvider& Provider();
    // The approximation, chosen on purpose (no warning): for runs whose output does not
    // depend on how text is laid out.
    static void UseApproximateMetrics();
    // True once a provider was set, the chosen approximation included.
    static bool HasRealProvider();
    static constexpr const char* kDefaultFamily = "DejaVuSans";
};

}  // namespace engine
