#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

struct CanvasRegistry {
    std::vector<Canvas*> enabled;
    long nextSerial = 0;
    int lastEventFrame = -1;
    int lastLayoutFrame = -1;
    // What the last layout pass left: when the tree, the rectangles and the layout settings are
    // as they were then, another pass would change nothing and is skipped.
    bool layoutSettled = false;
    std::uint64_t treeChanges = 0;
    std::uint64_t rectChanges = 0;
    std::uint64_t layoutSignature = 0;
    Vec2 screen{Canvas::kReferenceWidth, Canvas::kReferenceHeight};
    Color backdrop = Color::Black();
};

CanvasRegistry& Registry() {
    static CanvasRegistry registry;
    return registry;
}

// The layout settings kept in plain fields, over the active part of a canvas; false in `settled`
// when a Transform was moved directly (layout takes that position in).
void ScanLayoutInputs(const GameObject* go, std::uint64_t& signature, bool& settled) {
    if (!go->activeInHierarchy()) {
        return;
    }
    go->ForEachComponent([&](Component* c) {
        if (!c->enabled()) {
            return;
        }
        if (auto* rt = c->As<RectTransform>()) {
            settled = settled && !rt->HasDirectWrite();
        } else if (auto* element = c->As<ILayoutElement>()) {
            signature = MixLayoutInput(signature, element->LayoutInputsSignature());
        }
        if (auto* controller = c->As<ILayoutController>()) {
            signature = MixLayoutInput(signature, controller->LayoutInputsSignature());
        }
    });
    for (const GameObject* child : go->activeChildren()) {
        ScanLayoutInputs(child, signature, settled);
    }
}

}  // namespace

RectTransform* Canvas::rectTransform() const {
    return GetComponent<RectTransform>();
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    std::vector<Canvas*> list = Registry().enabled;
    // The sort must be stable: canvases with equal sortingOrder keep the order in which they were
    // enabled.
    std::stable_sort(list.begin(), list.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return list;
}

void Canvas::SetScreenSize(Vec2 windowPixels) {
    // Empty sizes are ignored and the last good one stays, which keeps the scale above zero for
    // the divisions in ScreenToCanvas.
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

float Canvas::Height() {
    Vec2 s = Registry().screen;
    if (!(s.x > 0.0f) || !(s.y > 0.0f)) {
        return kReferenceHeight;
    }
    return std::clamp(kReferenceWidth * s.y / s.x, kReferenceHeight, kTallestHeight);
}

float Canvas::ScaleFactor() {
    Vec2 s = Registry().screen;
    return std::min(s.x / kReferenceWidth, s.y / Height());
}

Rect Canvas::ViewportInWindow() {
    Vec2 s = Registry().screen;
    float scale = ScaleFactor();
    float w = kReferenceWidth * scale;
    float h = Height() * scale;
    return {(s.x - w) * 0.5f, (s.y - h) * 0.5f, w, h};
}

Vec2 Canvas::ScreenToCanvas(Vec2 windowPoint) {
    Rect view = ViewportInWindow();
    float scale = ScaleFactor();
    return {(windowPoint.x - view.x) / scale, Height() - (windowPoint.y - view.y) / scale};
}

Vec2 Canvas::CanvasToScreen(Vec2 canvasPoint) {
    Rect view = ViewportInWindow();
    float scale = ScaleFactor();
    return {view.x + canvasPoint.x * scale, view.y + (Height() - canvasPoint.y) * scale};
}

void Canvas::UpdateAllLayouts() {
    // Loops over a sorted copy, so a canvas enabled or disabled during layout does not disturb the
    // iteration.
    for (Canvas* canvas : ActiveCanvases()) {
        canvas->KeepReferenceRect();
        // The rectangle is pinned first because the layout below depends on its size.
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
    if (rt->sizeDelta() != Vec2{kReferenceWidth, Height()}) {
        rt->SetSizeDelta({kReferenceWidth, Height()});
    }
    if (rt->anchoredPosition() != Vec2{}) {
        rt->SetAnchoredPosition({});
    }
}

void Canvas::Awake() {
    KeepReferenceRect();
}

void Canvas::OnEnable() {
    CanvasRegistry& r = Registry();
    enableSerial_.value = r.nextSerial++;
    r.enabled.push_back(this);
}

void Canvas::OnDisable() {
    CanvasRegistry& r = Registry();
    std::erase(r.enabled, this);
    if (r.enabled.empty()) {
        // A fresh world (a test, a new scene) starts with no pointer history.
        r.lastEventFrame = -1;
        r.lastLayoutFrame = -1;
        r.layoutSettled = false;
        EventSystem::Reset();
    }
}

void Canvas::Update() {
    CanvasRegistry& r = Registry();
    if (r.lastEventFrame == Time::frameCount()) {
        return;
    }
    // Marked before processing, so that the other canvases skip this frame.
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
    const std::vector<Canvas*> canvases = ActiveCanvases();
    std::uint64_t signature = canvases.size();
    bool settled = r.layoutSettled;
    for (const Canvas* canvas : canvases) {
        signature = MixLayoutInput(
            signature, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(canvas)));
        ScanLayoutInputs(canvas->gameObject(), signature, settled);
    }
    const std::uint64_t tree = GameObject::ChangeCount();
    const std::uint64_t rects = RectTransform::ChangeCount();
    if (settled && tree == r.treeChanges && rects == r.rectChanges &&
        signature == r.layoutSignature) {
        return;
    }
    UpdateAllLayouts();
    // A pass that changed something is followed by one more, as when layout ran every frame:
    // only a pass that changes nothing shows the layout settled.
    r.layoutSettled = GameObject::ChangeCount() == tree && RectTransform::ChangeCount() == rects;
    r.treeChanges = tree;
    r.rectChanges = rects;
    r.layoutSignature = signature;
}

}  // namespace engine
