/*
 * Provides the fixture the UI tests build on: a reset runtime, one root canvas of 720 x 1280, and
 * helpers that make rectangles and play pointer input. Pointer helpers take canvas points, convert
 * them to window pixels, feed engine::Input, and then tick so the engine handles the change in
 * that frame. Setup resets the runtime before creating the canvas, and teardown resets it again.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Files.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"

namespace uitest {

// A fresh world with one canvas, the real fonts from assets/fonts, and pointer helpers that go
// through engine::Input like the backend does.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::ResetForTests();
        engine::Files::SetAssetsDir(CHATQUEST_SOURCE_DIR "/assets");
        // Static, so the fonts are created once per process and shared by the tests; the provider
        // is still set anew after each reset.
        static std::shared_ptr<engine::sdl::SdlFonts> fonts =
            std::make_shared<engine::sdl::SdlFonts>(CHATQUEST_SOURCE_DIR "/assets/fonts");
        engine::Fonts::SetProvider(fonts);
        engine::Canvas::SetScreenSize({720, 1280});
        canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
    }
    void TearDown() override { engine::Runtime::ResetForTests(); }

    // A fixed step keeps time-based behaviour independent of how fast the test runs.
    static void Tick(double seconds = 1.0 / 60.0) { engine::Runtime::Instance().Tick(seconds); }

    // A child rectangle: anchors, pivot, anchored position and size delta.
    static engine::RectTransform* MakeRect(const std::string& name, engine::GameObject* parent,
                                           engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                                           engine::Vec2 pivot, engine::Vec2 position,
                                           engine::Vec2 sizeDelta) {
        engine::GameObject* go = engine::GameObject::Create(name, parent);
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(sizeDelta);
        // Set last, once the anchors, pivot and size it relates to are in place.
        rt->SetAnchoredPosition(position);
        return rt;
    }
    // A fixed-size box placed by its centre in canvas pixels.
    engine::RectTransform* Box(const std::string& name, engine::GameObject* parent,
                               engine::Rect canvasRect) {
        // Anchors and pivot are all at the lower-left corner, so the anchored position is simply
        // the rectangle's own corner, relative to the parent or, for null, to the canvas.
        return MakeRect(name, parent ? parent : canvas, {0, 0}, {0, 0}, {0, 0},
                        canvasRect.position(), canvasRect.size());
    }

    // Moves the pointer without ticking, so callers can change the button in the same frame.
    static void PointerTo(engine::Vec2 canvasPoint) {
        engine::Input::FeedMousePosition(engine::Canvas::CanvasToScreen(canvasPoint));
    }
    static void Press(engine::Vec2 p) {
        PointerTo(p);
        engine::Input::FeedMouseButton(0, true);
        Tick();
    }
    static void MoveTo(engine::Vec2 p) {
        PointerTo(p);
        Tick();
    }
    static void Release(engine::Vec2 p) {
        PointerTo(p);
        engine::Input::FeedMouseButton(0, false);
        Tick();
    }
    // Takes two frames, so the press is handled before the release arrives.
    static void Click(engine::Vec2 p) {
        Press(p);
        Release(p);
    }
    // Press at `from`, move in `steps` frames to `to`, release there.
    static void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 5) {
        Press(from);
        for (int i = 1; i <= steps; ++i) {
            // The casts avoid integer division, which would give 0 until the last step. With steps
            // = 4 the fractions are 0.25, 0.5, 0.75 and 1, so the last move already reaches `to`
            // and the release adds no distance.
            MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        }
        Release(to);
    }

    engine::GameObject* canvas = nullptr;
};

}  // namespace uitest
