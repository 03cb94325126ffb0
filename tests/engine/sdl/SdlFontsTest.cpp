#include "engine/sdl/SdlFonts.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/Log.h"

namespace {

using engine::FontKey;
using engine::FontStyle;
using engine::sdl::SdlFonts;

// Every window size renders text at other pixel sizes: a window dragged through many sizes must
// not keep a face open for each, and a face closed on the way is whole again when asked for.
TEST(SdlFontsTest, FacesOfManyWindowSizesStayBoundedAndOpenAgain) {
    SdlFonts fonts(CHATQUEST_SOURCE_DIR "/assets/fonts");
    auto at = [](FontStyle style, int pixels, const char* family = "DejaVuSans") {
        return FontKey{family, style, pixels};
    };
    // Without a face the metrics are an estimate in fractions: whole pixels show a real face.
    auto real = [](const engine::FontMetrics& m) {
        return m.ascent > 0 && m.ascent == std::round(m.ascent) &&
               m.lineSkip == std::round(m.lineSkip);
    };
    const engine::FontMetrics first = fonts.Metrics(at(FontStyle::Normal, 9));
    ASSERT_TRUE(real(first));
    const float width = fonts.MeasureWidth(at(FontStyle::Bold, 11), "DLC_01");
    ASSERT_GT(width, 0.0f);
    // A family with no file is the default face stored under a second key: both go together.
    engine::Log::SetStderrEnabled(false);
    for (int pixels = 10; pixels < 10 + 2 * static_cast<int>(SdlFonts::kMaxOpenFaces); ++pixels) {
        const FontKey key = pixels % 7 == 0   ? at(FontStyle::Normal, pixels, "NoSuchFamily")
                            : pixels % 2 == 0 ? at(FontStyle::Normal, pixels)
                                              : at(FontStyle::Bold, pixels);
        ASSERT_TRUE(real(fonts.Metrics(key))) << pixels;
        EXPECT_LE(fonts.OpenFaceCount(), SdlFonts::kMaxOpenFaces) << pixels;
    }
    engine::Log::SetStderrEnabled(true);
    const engine::FontMetrics again = fonts.Metrics(at(FontStyle::Normal, 9));
    EXPECT_EQ(again.ascent, first.ascent);
    EXPECT_EQ(again.lineSkip, first.lineSkip);
    EXPECT_EQ(fonts.MeasureWidth(at(FontStyle::Bold, 11), "DLC_01"), width);
}

}  // namespace
