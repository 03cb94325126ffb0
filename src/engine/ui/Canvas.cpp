#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

struct CanvasRegistry {
    std::vector<Canvas*> enabled;
    long nextSerial = 0;
    int lastEventFrame = -1;
    int lastLayoutFrame = -1;
    Vec2 screen{Canvas::kReferenceWidth, Canvas::kReferenceHeight};
    Color backdrop = Color::Black();
};

CanvasRegistry& Registry() {
    static CanvasRegistry registry;
    return registry;
}

}  // namespace

RectTransform* Canvas::rectTransform() const {
    return GetComponent<RectTransform>();
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    std::vector<Canvas*> list = Registry().enabled;
    std::stable_sort(list.begin(), list.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return list;
}

void Canvas::SetScreenSize(Vec2 windowPixels) {
    if (windowPixels.x > 0 && windowPixels.y > 0) {
        Registry().screen = windowPixels;
    }
}

void Canvas::SetBackdropColor(Color color) {
    Registry().backdrop = color;
}

Color Canvas::BackdropColor() {
    return Registry().backdrop;
}

Vec2 Canvas::ScreenSize() {
    return Registry().screen;
}

float Canvas::ScaleFactor() {
    Vec2 s = Registry().screen;
    return std::min(s.x / kReferenceWidth, s.y / kReferenceHeight);
}

Rect Canvas::ViewportInWindow() {
    Vec2 s = Registry().screen;
    float scale = ScaleFactor();
    float w = kReferenceWidth * scale;
    float h = kReferenceHeight * scale;
    return {(s.x - w) * 0.5f, (s.y - h) * 0.5f, w, h};
}

Vec2 Canvas::ScreenToCanvas(Vec2 windowPoint) {
    Rect view = ViewportInWindow();
    float scale = ScaleFactor();
    return {(windowPoint.x - view.x) / scale, kReferenceHeight - (windowPoint.y - view.y) / scale};
}

Vec2 Canvas::CanvasToScreen(Vec2 canvasPoint) {
    Rect view = ViewportInWindow();
    float scale = ScaleFactor();
    return {view.x + canvasPoint.x * scale, view.y + (kReferenceHeight - canvasPoint.y) * scale};
}

void Canvas::UpdateAllLayouts() {
    for (Canvas* canvas : ActiveCanvases()) {
        canvas->KeepReferenceRect();
        if (RectTransform* rt = canvas->rectTransform()) {
            LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
        }
    }
}

void Canvas::KeepReferenceRect() {
    RectTransform* rt = rectTransform();
    if (!rt) {
        return;
    }
    // The canvas rectangle IS canvas space: lower-left corner at the origin, reference size.
    if (rt->anchorMin() != Vec2{} || rt->anchorMax() != Vec2{}) {
        rt->SetAnchors({}, {});
    }
    if (rt->pivot() != Vec2{}) {
        rt->SetPivot({});
    }
    rt->SetSizeDelta({kReferenceWidth, kReferenceHeight});
    if (rt->anchoredPosition() != Vec2{}) {
        rt->SetAnchoredPosition({});
    }
}

void Canvas::Awake() {
    KeepReferenceRect();
}

void Canvas::OnEnable() {
    CanvasRegistry& r = Registry();
    enableSerial_ = r.nextSerial++;
    r.enabled.push_back(this);
}

void Canvas::OnDisable() {
    CanvasRegistry& r = Registry();
    std::erase(r.enabled, this);
    if (r.enabled.empty()) {
        // A fresh world (a test, a new scene) starts with no pointer history.
        r.lastEventFrame = -1;
        r.lastLayoutFrame = -1;
        EventSystem::Reset();
    }
}

void Canvas::Update() {
    CanvasRegistry& r = Registry();
    if (r.lastEventFrame == Time::frameCount()) {
        return;
    }
    r.lastEventFrame = Time::frameCount();
    // Hits use the layout of the last LateUpdate: what the player saw drawn.
    EventSystem::Process();
}

void Canvas::LateUpdate() {
    CanvasRegistry& r = Registry();
    if (r.lastLayoutFrame == Time::frameCount()) {
        return;
    }
    r.lastLayoutFrame = Time::frameCount();
    UpdateAllLayouts();
}

}  // namespace engine
