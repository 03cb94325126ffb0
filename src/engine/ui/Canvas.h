#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

// The root of a UI tree. Its object needs a RectTransform; the canvas keeps that rectangle at the
// reference size with its lower-left corner at the canvas origin, so world positions below it are
// canvas pixels (y up). The canvas is scaled to fit the window and letterboxed.
//
// While active, the canvas drives the UI each frame: in Update the pointer events (EventSystem,
// hitting the rectangles as last laid out) and in LateUpdate the layout of every active canvas
// (LayoutRebuilder), before the frame is drawn. Several canvases may be
// active (a scene's and a persistent one): they draw and take pointer input by sortingOrder, then
// in the order they were enabled.
class Canvas : public ComponentOf<Canvas> {
public:
    static constexpr float kReferenceWidth = 720.0f;
    static constexpr float kReferenceHeight = 1280.0f;
    // A window taller than 9:16 (a tall phone) makes the canvas taller, up to 9:21, so that
    // the screens fill it; the width stays 720. Wider windows keep 720 x 1280, letterboxed.
    static constexpr float kTallestHeight = 1680.0f;
    // The canvas's height for the current window: from kReferenceHeight to kTallestHeight.
    static float Height();

    int sortingOrder = 0;

    RectTransform* rectTransform() const;

    // Active canvases, sorted for drawing (back to front).
    static std::vector<Canvas*> ActiveCanvases();

    // --- window mapping -----------------------------------------------------------------------
    // The window's size in window pixels (the backend sets it; 720 x 1280 until then, so that
    // headless window pixels are canvas pixels with y flipped).
    static void SetScreenSize(Vec2 windowPixels);
    static Vec2 ScreenSize();
    // Window pixels per canvas pixel.
    static float ScaleFactor();
    // The canvas area inside the window (window pixels, y down): the letterboxed viewport.
    static Rect ViewportInWindow();
    // Window pixels (origin top-left, y down) to canvas pixels (origin bottom-left, y up).
    static Vec2 ScreenToCanvas(Vec2 windowPoint);
    static Vec2 CanvasToScreen(Vec2 canvasPoint);

    // What a window of another shape shows around the canvas (black until a scene says).
    static void SetBackdropColor(Color color);
    static Color BackdropColor();

    // Runs the layout of every active canvas now (LateUpdate does it every frame).
    static void UpdateAllLayouts();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    // Events and layout follow input and changes; neither comes with time.
    double SecondsUntilDue() const override { return kNeverDue; }

private:
    void KeepReferenceRect();
    InstanceOnly<long> enableSerial_;
};

}  // namespace engine
