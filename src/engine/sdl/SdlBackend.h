#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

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

    // Runs frames until the window closes or the engine asks to quit. With `frames` > 0 it
    // renders exactly that many frames on a fixed 1/60 s clock and, when `screenshot` is set,
    // saves the last one.
    int Run(int frames, const std::filesystem::path& screenshot);

    bool SaveFrame(const std::filesystem::path& file);

    // What draws the frame between the clear and the present (the UI's canvas drawer).
    std::function<void(SDL_Renderer*)> drawFrame;
    // The window's title, asked once a frame: the game's own words, in its current language.
    std::function<std::string()> windowTitle;

    SDL_Renderer* Renderer() const { return renderer; }
    bool AudioAvailable() const { return audioAvailable; }

private:
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool videoInitialised = false;
    std::string shownTitle;
    bool audioAvailable = false;
    bool rasteriseUnseenFrames = true;
    // The user event that asks for the window to come to the front.
    std::uint32_t raiseEvent = static_cast<std::uint32_t>(-1);
};

}  // namespace engine::sdl
