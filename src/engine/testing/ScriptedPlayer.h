#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Plays a scene headlessly the way a player would: taps and drags go through the real input
// state and event system, keys through Input, and time through Runtime::Tick in fixed frames of
// the virtual clock. Used by the scene tests and by the story tool's `play`.
//
// Points are canvas pixels (y up); paths are scene paths ("Canvas/Window/Buttons/Confirm").
// Operations that can miss say so with false and leave the reason in lastError().
class ScriptedPlayer {
public:
    struct Options {
        double frameSeconds = 0.02;
        // The window the canvas is fitted to; canvas-sized by default so window and canvas
        // pixels match.
        Vec2 screenSize{720.0f, 1280.0f};
    };

    // Saves the active canvases as a PNG of the given size. The player draws nothing itself:
    // the backend installs the writer, as it installs the real fonts and images, so that the
    // player runs without one (the story tool) and with the real one (the tests).
    using ScreenshotWriter =
        std::function<bool(const std::filesystem::path& file, int width, int height)>;
    static void SetScreenshotWriter(ScreenshotWriter writer);

    ScriptedPlayer();
    explicit ScriptedPlayer(Options options);

    // Builds the scene now and runs one frame so that it has started.
    bool LoadScene(const std::string& name);

    // The object at a scene path, inactive ones included; null when missing.
    GameObject* Find(std::string_view path) const;
    // The centre of the object's rectangle in canvas pixels.
    bool CenterOf(std::string_view path, Vec2& canvasPoint);
    bool CenterOf(const GameObject* object, Vec2& canvasPoint);

    // Presses and releases at the centre of the object's rectangle, one frame each. False when the
    // object is missing or inactive, or when something else is on top at that point (the tap
    // still happens, as it would for a player).
    bool Click(std::string_view path);
    // The same for an object found some other way (a drop-down's opened list item).
    bool Click(GameObject* target);
    void ClickAt(Vec2 canvasPoint);
    // Down and up within a single frame, as a quick finger (or a fast mouse) does on a slow
    // frame: by finger (touch id 0) or by the mouse.
    enum class Pointer { Finger, Mouse };
    void QuickTapAt(Vec2 canvasPoint, Pointer pointer);
    // Holds the pointer down at a point for one frame / lets it go (one frame).
    void PressAt(Vec2 canvasPoint);
    void Release();
    // Presses at `from`, moves to `to` in `frames` equal steps (one frame each) and releases.
    void Drag(Vec2 from, Vec2 to, int frames = 10);
    // Moves the pointer, held or not, from `from` to `to` in `frames` equal steps (one frame
    // each): with PressAt and Release, a stroke that turns.
    void MovePointer(Vec2 from, Vec2 to, int frames = 10);
    // From the centre of an object by an offset.
    bool DragObject(std::string_view path, Vec2 offset, int frames = 10);

    // Down for one frame, up for the next.
    void PressKey(Key key);
    // Typed text arrives in one frame.
    void Type(const std::string& utf8);

    // Runs frames of the fixed length until `seconds` have passed (a shorter last frame).
    void Advance(double seconds);
    void Frames(int count = 1);

    // The text of the Text on the object at the path, or of the first Text below it.
    std::string TextOf(std::string_view path);

    // Renders the active canvases with the installed writer and saves a PNG.
    bool Screenshot(const std::filesystem::path& file, int width = 720, int height = 1280);

    const std::string& lastError() const { return lastError_; }
    double frameSeconds() const { return options_.frameSeconds; }

    // The mouse moves to a canvas point, no button held (hovering).
    void MoveTo(Vec2 canvasPoint);

private:
    bool Fail(std::string message);

    Options options_;
    std::string lastError_;
};

}  // namespace engine
