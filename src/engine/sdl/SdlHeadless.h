#pragma once

#include <filesystem>

namespace engine::sdl {

// What a headless run needs from SDL to look as it does on screen: the real fonts (so text
// measures as drawn), the image loader, and the scripted player's screenshot writer (the
// software renderer). Leaves a font provider or image loader already installed in place.
void InstallHeadlessServices(const std::filesystem::path& fontsDir);

}  // namespace engine::sdl
