#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// SDL types stay out of every header but the backend's own sources.
struct SDL_Window;
struct SDL_Renderer;

namespace engine::sdl {

struct BackendOptions {
    std::string videoDriver;  // empty: SDL's choice
    std::string title = "chatquest";
    int width = 450;
    int height = 800;
    // Below this the canvas's smallest text would be too small to read.
    int minWidth = 360;
    int minHeight = 640;
    // A PNG for the window's icon; none when empty or unreadable.
    std::filesystem::path icon;
    // Sprites the first screen shows, decoded while the window and the renderer are created.
    std::vector<std::string> prefetchSprites;
    // When set, the time of every frame drawn in a window, a line each (the idle bench reads it).
    std::filesystem::path frameLog;
};

// The window, the renderer and the event pump: the few entry points through which the engine
// meets SDL.
class SdlBackend {
public:
    SdlBackend();
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // A sentence that says how to run headless when there is no display to open a window on,
    // or nothing when a window can be opened.
    static std::optional<std::string> MissingDisplayMessage(const std::string& videoDriver);
    // SDL's per-user folder for the game, created if missing; empty when SDL cannot tell.
    static std::filesystem::path UserDataFolder();
    // The system language as a lower-case ISO 639-1 code, empty when none is known.
    static std::string SystemLanguage();

    bool Init(const BackendOptions& options);
    void Shutdown();

    // Drains SDL's queue into the engine's input state and application events. Returns false
    // once the window was closed.
    bool ProcessEvents();
    // Draws one frame; when a screenshot path is given, saves the frame before presenting it.
    bool RenderFrame(const std::filesystem::path& screenshot = {});
    // Draws and presents a frame only when its picture differs from the one on screen (or the
    // window lost what it showed); a hidden window draws nothing. True when it drew.
    bool RenderIfChanged();
    // Frames RenderIfChanged drew so far.
    std::int64_t FramesDrawn() const { return framesDrawn; }

    // The shortest time between two frames of a busy loop: the display's pace.
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    // A loop that sleeps between frames: BeginWindowFrames once, then per frame TickAndPlan,
    // which runs the frame (catching up on the last sleep) and answers how many seconds the
    // loop may sleep before the next one unless an event comes first.
    void BeginWindowFrames();
    double TickAndPlan(double frameSeconds);

    // Runs frames until the window closes or the engine asks to quit, sleeping while nothing is
    // due and drawing only frames that changed. With `frames` > 0 it renders exactly that many
    // frames on a fixed 1/60 s clock and, when `screenshot` is set, saves the last one.
    int Run(int frames, const std::filesystem::path& screenshot);

    bool SaveFrame(const std::filesystem::path& file);

    // The window's title, asked once a frame: the game's own words, in its current language.
    std::function<std::string()> windowTitle;

    SDL_Renderer* Renderer() const { return renderer; }
    bool AudioAvailable() const { return audioAvailable; }

private:
    void ProcessWindowEvent(std::uint8_t windowEvent);
    void RunWindowLoop();
    void Present();

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool videoInitialised = false;
    std::string shownTitle;
    bool audioAvailable = false;
    bool rasteriseUnseenFrames = true;
    // The user event that asks for the window to come to the front.
    std::uint32_t raiseEvent = static_cast<std::uint32_t>(-1);
    // What the window shows: the signature of its draw list, and whether it must be drawn anew
    // whatever the list says (first frame, exposed, resized).
    std::uint64_t shownSignature = 0;
    bool redrawNeeded = true;
    bool windowHidden = false;
    bool drewThisTick = false;
    int owedSteps = 5;
    std::int64_t framesDrawn = 0;
    std::FILE* frameLog = nullptr;
};

}  // namespace engine::sdl
