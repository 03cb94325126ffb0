// The browser build only: the game runs inside the page's event loop.
#ifdef __EMSCRIPTEN__

#include "engine/sdl/SdlBrowser.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>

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

// The page starts its downloads for later once the first frame is drawn, and shows its loading
// bar while a scene waits for them.
EM_JS(void, TellPageFirstFrame, (), {
    if (Module.onFirstFrame)
        Module.onFirstFrame();
});
EM_JS(void, TellPageWaiting, (int waiting), {
    if (Module.onWaitingForLateAssets)
        Module.onWaitingForLateAssets(waiting ? true : false);
});

struct BrowserLoop {
    SdlBackend* backend = nullptr;
    Uint64 last = 0;
    double frequency = 1.0;
    // While nothing is due the page's loop is paused and a timer brings it back, or an event.
    bool asleep = false;
    bool slept = false;  // the frame after a pause, whose time passes before its input
    long timer = 0;
    bool drawn = false;
    bool waiting = false;
};

BrowserLoop& Loop() {
    static BrowserLoop loop;
    return loop;
}

void SetApplicationPaused(bool paused) {
    Runtime::Instance().SetPaused(paused);
    AudioBackend::Current().SetPaused(paused);
}

void Wake(void* = nullptr) {
    BrowserLoop& loop = Loop();
    if (!loop.asleep) {
        return;
    }
    loop.asleep = false;
    emscripten_clear_timeout(loop.timer);
    emscripten_resume_main_loop();
}

bool WakesTheLoop(Uint32 type) {
    switch (type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_WINDOWEVENT:
        case SDL_QUIT:
            return true;
        default:
            return false;
    }
}

// A hidden tab gets no frames, so the queue would only be read once it shows again: its
// visibility is acted on as it changes. A page being closed or reloaded pauses the game too,
// which saves what it keeps on pause. Input wakes a sleeping loop.
int WatchPage(void*, SDL_Event* event) {
    if (WakesTheLoop(event->type)) {
        Wake();
    }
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
    if (loop.slept) {
        // The time slept passes first, so that what the waking input starts (a wheel's glide, a
        // fling) moves from now on, not as if it began with the sleep.
        loop.slept = false;
        const Uint64 woke = SDL_GetPerformanceCounter();
        loop.backend->TickAndPlan(static_cast<double>(woke - loop.last) / loop.frequency);
        loop.last = woke;
    }
    loop.backend->ProcessEvents();
    const Uint64 now = SDL_GetPerformanceCounter();
    const double sleep =
        loop.backend->TickAndPlan(static_cast<double>(now - loop.last) / loop.frequency);
    loop.last = now;
    if (!loop.drawn) {
        loop.drawn = true;
        TellPageFirstFrame();
    }
    if (runtime.SceneWaitsForLateAssets() != loop.waiting) {
        loop.waiting = !loop.waiting;
        TellPageWaiting(loop.waiting ? 1 : 0);
    }
    // The page's animation frames come at the display's pace; a longer sleep is a timer.
    if (sleep > SdlBackend::kFrameSeconds * 1.5 && !runtime.QuitRequested()) {
        emscripten_pause_main_loop();
        loop.asleep = true;
        loop.slept = true;
        loop.timer = emscripten_set_timeout(Wake, sleep * 1000.0, nullptr);
    }
}

}  // namespace

void RunBrowserLoop(SdlBackend& backend) {
    BrowserLoop& loop = Loop();
    loop.backend = &backend;
    loop.frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    loop.last = SDL_GetPerformanceCounter();
    backend.BeginWindowFrames();
    SDL_AddEventWatch(WatchPage, nullptr);
    // 0 takes the browser's animation frames; the loop then owns the page from here on.
    emscripten_set_main_loop(Frame, PageFrameRate(), 1);
    std::abort();  // not reached: the call above unwinds to the browser
}

}  // namespace engine::sdl

#endif
