#include "engine/sdl/SdlHeadless.h"

#include "engine/sdl/SdlFonts.h"
#include "engine/sdl/SdlImages.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/testing/ScriptedPlayer.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Sprite.h"

namespace engine::sdl {

void InstallHeadlessServices(const std::filesystem::path& fontsDir) {
    if (!Fonts::HasRealProvider())
        SdlFonts::Install(fontsDir);
    if (Sprite::Loader() == nullptr)
        SdlImages::Install();
    ScriptedPlayer::SetScreenshotWriter(&RenderCanvasToPng);
}

}  // namespace engine::sdl
