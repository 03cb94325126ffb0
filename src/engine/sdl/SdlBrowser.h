#pragma once

// The browser build only.
#ifdef __EMSCRIPTEN__

namespace engine::sdl {

class SdlBackend;

// Hands the frame loop to the browser: from now on it calls each frame (at its animation
// frames, or at the page's fixed rate). Does not return, and keeps the caller's stack alive.
[[noreturn]] void RunBrowserLoop(SdlBackend& backend);

}  // namespace engine::sdl

#endif
