#include "engine/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlBrowser.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/sdl/SdlImages.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Sprite.h"

namespace engine::sdl {

namespace {

// A variable that is set but empty counts as absent, so DISPLAY="" is treated like no display at
// all.
bool HasEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

}  // namespace

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend() {
    Shutdown();
}

std::optional<std::string> SdlBackend::MissingDisplayMessage(const std::string& videoDriver) {
#ifdef __EMSCRIPTEN__
    return std::nullopt;  // the page's canvas is the display
#endif
    // SDL falls back to an offscreen driver silently when there is no display; say it plainly.
    if (!videoDriver.empty() || HasEnv("SDL_VIDEODRIVER")) {
        return std::nullopt;
    }
    if (HasEnv("DISPLAY") || HasEnv("WAYLAND_DISPLAY")) {
        return std::nullopt;
    }
    return std::string(
        "chatquest: no display found; to run without one, pass --video dummy "
        "(e.g. chatquest --video dummy --frames 3 --screenshot out.png)");
}

std::filesystem::path SdlBackend::UserDataFolder() {
    char* path = SDL_GetPrefPath("chatquest", "chatquest");
    // An empty path is the failure result, so callers have to test for it before joining file
    // names to it.
    if (path == nullptr) {
        return {};
    }
    std::filesystem::path result(path);
    // SDL allocated the string, so it has to go back through SDL_free, and only after the path
    // object has copied it.
    SDL_free(path);
    return result;
}

std::string SdlBackend::SystemLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr) {
        return {};
    }
    std::string code;
    // SDL lists locales in order of preference and ends the list with a null language, so a null
    // first entry means an empty list. The country is a separate field: a British English system
    // gives "en" here, not "en_GB".
    if (locales[0].language != nullptr) {
        code = locales[0].language;
        for (char& c : code) {
            // The cast to unsigned char matters because tolower is undefined for negative values,
            // which a plain char can hold.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    SDL_free(locales);
    return code;
}

bool SdlBackend::Init(const BackendOptions& options) {
    if (!options.videoDriver.empty()) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, options.videoDriver.c_str());
    }
    const bool headless = options.videoDriver == "dummy" || options.videoDriver == "offscreen";
    // Nobody sees a dummy window: only the frames saved as screenshots are rasterised.
    rasteriseUnseenFrames = options.videoDriver != "dummy";
    if (headless) {
        // Audio devices are never needed to run without a display.
        SDL_SetHint("SDL_AUDIODRIVER", "dummy");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::Error(std::string("SDL video could not start: ") + SDL_GetError());
        return false;
    }
    videoInitialised = true;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::Error(std::string("SDL_ttf could not start: ") + TTF_GetError());
        return false;
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    // Text is measured with the real fonts, and sprites come from the asset folder.
    SdlFonts::Install(Files::AssetPath("fonts"));
    SdlImages::Install();
    Sprite::Prefetch(options.prefetchSprites);

    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              options.width, options.height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        Log::Error(std::string("The window could not be opened: ") + SDL_GetError());
        return false;
    }
    shownTitle = options.title;
    SDL_SetWindowMinimumSize(window, options.minWidth, options.minHeight);
    if (!options.icon.empty()) {
        if (SDL_Surface* icon = IMG_Load(options.icon.string().c_str())) {
            SDL_SetWindowIcon(window, icon);
            SDL_FreeSurface(icon);
        } else {
            Log::Warning("The window's icon could not be read: " + options.icon.string());
        }
    }
    // The software renderer keeps headless frames byte-identical across drivers.
    Uint32 flags = headless ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    renderer = SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        Log::Error(std::string("No renderer is available: ") + SDL_GetError());
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // A click on a notification arrives on the notifier's thread: it only queues the raise.
    raiseEvent = SDL_RegisterEvents(1);
    if (raiseEvent != static_cast<Uint32>(-1)) {
        Device::SetWindowRaiser([type = raiseEvent] {
            SDL_Event event{};
            event.type = type;
            SDL_PushEvent(&event);
        });
    }
    if (!options.frameLog.empty()) {
        frameLog = std::fopen(options.frameLog.string().c_str(), "w");
        if (frameLog == nullptr) {
            Log::Warning("The frame log could not be opened: " + options.frameLog.string());
        } else {
            // A line a frame, readable while the game runs (a bench waits for the first one).
            std::setvbuf(frameLog, nullptr, _IOLBF, 0);
        }
    }
    // Without an audio device the recording backend stays in place and the game runs silent.
    if (auto audio = SdlAudio::Open()) {
        AudioBackend::Install(std::move(audio));
        audioAvailable = true;
    }
    return true;
}

void SdlBackend::Shutdown() {
    Device::SetWindowRaiser(nullptr);
    if (frameLog != nullptr) {
        std::fclose(frameLog);
        frameLog = nullptr;
    }
    if (audioAvailable) {
        AudioBackend::Install(nullptr);
        audioAvailable = false;
    }
    if (renderer != nullptr) {
        ReleaseRendererCaches(renderer);
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    if (window != nullptr) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    if (videoInitialised) {
        IMG_Quit();
        SDL_Quit();
        videoInitialised = false;
    }
}

namespace {

Key KeyFrom(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_s:
            return Key::S;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_1:
        case SDLK_KP_1:
            return Key::Num1;
        case SDLK_2:
        case SDLK_KP_2:
            return Key::Num2;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        default:
            return Key::Other;
    }
}

// Game time and sound are switched together, so voices do not play on while the game stands still.
void SetApplicationPaused(bool paused) {
    Runtime::Instance().SetPaused(paused);
    AudioBackend::Current().SetPaused(paused);
}

void FeedMouseButton(const SDL_MouseButtonEvent& event) {
    if (event.which == SDL_TOUCH_MOUSEID) {
        return;  // touches arrive as finger events
    }
    Input::FeedMousePosition({static_cast<float>(event.x), static_cast<float>(event.y)});
    int button = event.button == SDL_BUTTON_LEFT ? 0 : event.button == SDL_BUTTON_RIGHT ? 1 : 2;
    Input::FeedMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN);
}

void FeedFinger(SDL_Window* window, const SDL_TouchFingerEvent& event) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    Vec2 position{event.x * static_cast<float>(width), event.y * static_cast<float>(height)};
    TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                       : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                    : TouchPhase::Moved;
    Input::FeedTouch(static_cast<int>(event.fingerId), phase, position);
}

}  // namespace

// Desktop Linux has no background/foreground events: minimise and restore stand for them,
// focus changes are reported as they are.
void SdlBackend::ProcessWindowEvent(std::uint8_t windowEvent) {
    switch (windowEvent) {
        case SDL_WINDOWEVENT_MINIMIZED:
            windowHidden = true;
            SetApplicationPaused(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            windowHidden = false;
            redrawNeeded = true;
            SetApplicationPaused(false);
            break;
        case SDL_WINDOWEVENT_HIDDEN:
            windowHidden = true;
            break;
        case SDL_WINDOWEVENT_SHOWN:
            windowHidden = false;
            redrawNeeded = true;
            break;
        // The window lost what it showed, or shows it at another size.
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            redrawNeeded = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Runtime::Instance().SetFocus(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Runtime::Instance().SetFocus(true);
            break;
        default:
            break;
    }
}

bool SdlBackend::ProcessEvents() {
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_MOUSEMOTION:
                Input::FeedMousePosition(
                    {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                FeedMouseButton(event.button);
                break;
            case SDL_MOUSEWHEEL:
                Input::FeedMouseWheel({event.wheel.preciseX, event.wheel.preciseY});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                FeedFinger(window, event.tfinger);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (event.key.repeat == 0) {
                    Input::FeedKey(KeyFrom(event.key.keysym.sym), event.type == SDL_KEYDOWN);
                }
                break;
            case SDL_TEXTINPUT:
                Input::FeedText(event.text.text);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                SetApplicationPaused(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                SetApplicationPaused(false);
                break;
            case SDL_WINDOWEVENT:
                ProcessWindowEvent(event.window.event);
                break;
            default:
                if (event.type == raiseEvent && window != nullptr) {
                    SDL_RestoreWindow(window);
                    SDL_RaiseWindow(window);
                }
                break;
        }
    }
    return open;
}

namespace {

void ClearToBackdrop(SDL_Renderer* renderer) {
    // The scene's backdrop shows wherever nothing is drawn (around the canvas too).
    const Color backdrop = Canvas::BackdropColor();
    auto channel = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    SDL_SetRenderDrawColor(renderer, channel(backdrop.r), channel(backdrop.g), channel(backdrop.b),
                           0xFF);
    SDL_RenderClear(renderer);
}

}  // namespace

bool SdlBackend::RenderFrame(const std::filesystem::path& screenshot) {
    if (windowTitle && window != nullptr) {
        if (std::string title = windowTitle(); !title.empty() && title != shownTitle) {
            SDL_SetWindowTitle(window, title.c_str());
            shownTitle = std::move(title);
        }
    }
    ClearToBackdrop(renderer);
    DrawCanvas(renderer);
    bool ok = true;
    if (!screenshot.empty()) {
        ok = SaveFrame(screenshot);
    }
    SDL_RenderPresent(renderer);
    return ok;
}

bool SdlBackend::RenderIfChanged() {
    if (windowTitle && window != nullptr) {
        if (std::string title = windowTitle(); !title.empty() && title != shownTitle) {
            SDL_SetWindowTitle(window, title.c_str());
            shownTitle = std::move(title);
        }
    }
    if (windowHidden) {
        return false;
    }
    const DrawList list = BuildFrameList(renderer);
    // The backdrop is part of the picture too; a new output size comes with an event.
    const Color backdrop = Canvas::BackdropColor();
    const std::uint64_t signature =
        list.Signature() ^ (static_cast<std::uint64_t>(std::lround(backdrop.r * 255.0f)) << 8 |
                            static_cast<std::uint64_t>(std::lround(backdrop.g * 255.0f)) << 16 |
                            static_cast<std::uint64_t>(std::lround(backdrop.b * 255.0f)) << 24);
    if (!redrawNeeded && signature == shownSignature) {
        return false;
    }
    ClearToBackdrop(renderer);
    RenderDrawList(renderer, list);
    SDL_RenderPresent(renderer);
    shownSignature = signature;
    redrawNeeded = false;
    ++framesDrawn;
    if (frameLog != nullptr) {
        // The monotonic clock, which a bench reading the log can compare with its own.
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::fprintf(frameLog, "%.6f\n", std::chrono::duration<double>(now).count());
    }
    return true;
}

int SdlBackend::Run(int frames, const std::filesystem::path& screenshot) {
    Runtime& runtime = Runtime::Instance();
    int rendered = 0;
    if (frames > 0) {
        runtime.SetRenderHook([&]() {
            ++rendered;
            const bool last = rendered == frames;
            if (last && !screenshot.empty()) {
                RenderFrame(screenshot);
            } else if (rasteriseUnseenFrames) {
                RenderFrame();
            } else {
                PrepareCanvas(renderer);
            }
        });
        // A fixed clock makes headless runs repeatable.
        for (int i = 0; i < frames && !runtime.QuitRequested(); ++i) {
            ProcessEvents();
            runtime.Tick(1.0 / 60.0);
        }
    } else {
#ifdef __EMSCRIPTEN__
        RunBrowserLoop(*this);
#endif
        RunWindowLoop();
        // Leaving is the last pause the game hears of: what it keeps for its return is written.
        SetApplicationPaused(true);
    }
    runtime.SetRenderHook(nullptr);
    return 0;
}

namespace {

// A safety net: a component that forgets to say when it is due waits at most this long.
constexpr double kLongestSleepSeconds = 1.0;

}  // namespace

void SdlBackend::BeginWindowFrames() {
    Runtime::Instance().SetRenderHook([this] { drewThisTick = RenderIfChanged() || drewThisTick; });
    owedSteps = Time::kMaxFixedStepsPerFrame;
}

double SdlBackend::TickAndPlan(double frameSeconds) {
    Runtime& runtime = Runtime::Instance();
    const std::uint64_t treeChanges = GameObject::ChangeCount();
    drewThisTick = false;
    runtime.Tick(frameSeconds, owedSteps);
    double due = runtime.SecondsUntilDue();
    if (drewThisTick || GameObject::ChangeCount() != treeChanges) {
        // What changed may be answered in the next fixed step (a list that follows its height).
        due = std::min(due, Time::UnscaledSecondsUntilFixedStep());
    }
    // Never faster than the display, never asleep so long that a missed wake-up would show.
    const double sleep = std::clamp(due, kFrameSeconds, kLongestSleepSeconds);
    // The frame after the sleep owes all of it, in the same fixed steps.
    owedSteps =
        Time::kMaxFixedStepsPerFrame +
        static_cast<int>(std::ceil(sleep * 1e6 / static_cast<double>(Time::kFixedStepMicros)));
    return sleep;
}

void SdlBackend::RunWindowLoop() {
    Runtime& runtime = Runtime::Instance();
    BeginWindowFrames();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (!runtime.QuitRequested() && ProcessEvents()) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double sleep = TickAndPlan(static_cast<double>(now - last) / frequency);
        last = now;
        // Asleep until the next thing is due or an event comes.
        const Uint64 wake = now + static_cast<Uint64>(sleep * frequency);
        const Uint64 after = SDL_GetPerformanceCounter();
        if (after < wake && !runtime.QuitRequested()) {
            const double ms = static_cast<double>(wake - after) * 1000.0 / frequency;
            const bool idle = sleep > kFrameSeconds * 1.5;
            if (SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(ms))) == 1 && idle) {
                // Woken by input: the time slept passes first, so that what the input starts (a
                // wheel's glide, a fling) moves from now on, not as if it began with the sleep.
                const Uint64 woke = SDL_GetPerformanceCounter();
                const double slept = static_cast<double>(woke - last) / frequency;
                if (slept > kFrameSeconds) {
                    TickAndPlan(slept);
                    last = woke;
                }
            }
        }
    }
}

bool SdlBackend::SaveFrame(const std::filesystem::path& file) {
    int width = 0;
    int height = 0;
    // The output size is in real pixels, which on a high-DPI screen can exceed the window size;
    // the screenshot gets the full resolution.
    SDL_GetRendererOutputSize(renderer, &width, &height);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        Log::Error(std::string("Screenshot failed: ") + SDL_GetError());
        return false;
    }
    // The requested format has to match the surface's, because SDL writes straight into its pixel
    // memory using its pitch.
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels,
                                   surface->pitch) == 0;
    if (ok) {
        ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    }
    if (!ok) {
        Log::Error("Screenshot could not be written to " + file.string() + ": " + SDL_GetError());
    }
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine::sdl
