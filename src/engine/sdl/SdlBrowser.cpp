// The browser build only: the game runs inside the page's event loop.
#ifdef __EMSCRIPTEN__

#include "engine/sdl/SdlBrowser.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdlib>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/sdl/SdlBackend.h"

namespace engine::sdl {

namespace {

EM_JS(int, PageFrameRate, (), { return Module.fixedFrameRate || 0; });

// The last frame would still look playable: the page shows the sentence alone.
EM_JS(void, ShowEndOfGame, (const char* text), {
    if (Module.canvas)
        Module.canvas.style.visibility = "hidden";
    if (Module.setStatus)
        Module.setStatus(UTF8ToString(text));
});

struct BrowserLoop {
    SdlBackend* backend = nullptr;
    Uint64 last = 0;
    double frequency = 1.0;
};

BrowserLoop& Loop() {
    static BrowserLoop loop;
    return loop;
}

void SetApplicationPaused(bool paused) {
    Runtime::Instance().SetPaused(paused);
    AudioBackend::Current().SetPaused(paused);
}

// A hidden tab gets no frames, so the queue would only be read once it shows again: its
// visibility is acted on as it changes. A page being closed or reloaded pauses the game too,
// which saves what it keeps on pause.
int WatchPage(void*, SDL_Event* event) {
    if (event->type == SDL_WINDOWEVENT) {
        if (event->window.event == SDL_WINDOWEVENT_HIDDEN) {
            SetApplicationPaused(true);
        } else if (event->window.event == SDL_WINDOWEVENT_SHOWN) {
            SetApplicationPaused(false);
        }
    } else if (event->type == SDL_APP_TERMINATING) {
        SetApplicationPaused(true);
        Preferences::Flush();
    }
    return 1;
}

void Frame() {
    BrowserLoop& loop = Loop();
    Runtime& runtime = Runtime::Instance();
    if (runtime.QuitRequested()) {
        // A page cannot close its own tab: the game stops with everything saved.
        emscripten_cancel_main_loop();
        runtime.SetRenderHook(nullptr);
        Preferences::Flush();
        Log::Info("The game quit");
        ShowEndOfGame("The game has ended. Reload the page to play again.");
        return;
    }
    loop.backend->ProcessEvents();
    const Uint64 now = SDL_GetPerformanceCounter();
    runtime.Tick(static_cast<double>(now - loop.last) / loop.frequency);
    loop.last = now;
}

}  // namespace

void RunBrowserLoop(SdlBackend& backend) {
    BrowserLoop& loop = Loop();
    loop.backend = &backend;
    loop.frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    loop.last = SDL_GetPerformanceCounter();
    Runtime::Instance().SetRenderHook([&backend] { backend.RenderFrame(); });
    SDL_AddEventWatch(WatchPage, nullptr);
    // 0 takes the browser's animation frames; the loop then owns the page from here on.
    emscripten_set_main_loop(Frame, PageFrameRate(), 1);
    std::abort();  // not reached: the call above unwinds to the browser
}

}  // namespace engine::sdl

#endif
