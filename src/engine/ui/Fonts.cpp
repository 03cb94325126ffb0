#include "engine/ui/Fonts.h"

#include "engine/platform/Log.h"
#include "engine/ui/TextLayout.h"

namespace engine {

namespace {

// Keeps headless code running without SDL_ttf: about 0.55 em per character.
class ApproximateFonts : public IFontProvider {
public:
    explicit ApproximateFonts(bool warn = true) : warned_(!warn) {}
    FontMetrics Metrics(const FontKey& font) override {
        Warn();
        float s = static_cast<float>(font.size);
        return {0.76f * s, 0.24f * s, 1.17f * s};
    }
    float MeasureWidth(const FontKey& font, std::string_view utf8) override {
        Warn();
        int chars = 0;
        for (unsigned char c : utf8) {
            chars += (c & 0xC0) != 0x80 ? 1 : 0;
        }
        return static_cast<float>(chars) * 0.55f * static_cast<float>(font.size);
    }

private:
    void Warn() {
        if (!warned_) {
            warned_ = true;
            Log::Warning("No font provider installed: text sizes are approximate");
        }
    }
    bool warned_ = false;
};

struct FontState {
    std::shared_ptr<IFontProvider> provider;
    ApproximateFonts fallback;
};

FontState& State() {
    static FontState state;
    return state;
}

}  // namespace

void Fonts::SetProvider(std::shared_ptr<IFontProvider> provider) {
    State().provider = std::move(provider);
    // Cached layouts were measured with the old fonts.
    TextLayout::ClearCache();
}

IFontProvider& Fonts::Provider() {
    FontState& s = State();
    return s.provider ? *s.provider : static_cast<IFontProvider&>(s.fallback);
}

void Fonts::UseApproximateMetrics() {
    SetProvider(std::make_shared<ApproximateFonts>(false));
}

bool Fonts::HasRealProvider() {
    return State().provider != nullptr;
}

}  // namespace engine
