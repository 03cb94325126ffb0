#pragma once

// The browser build only.
#ifdef __EMSCRIPTEN__

namespace engine::sdl {

// The page speaks: what the game says goes to the page's live region, the buttons it offers
// become the page's own buttons, and pressing one of those presses the game's. Also reads the
// page's wish for less motion.
void SpeakToThePage();

}  // namespace engine::sdl

#endif
