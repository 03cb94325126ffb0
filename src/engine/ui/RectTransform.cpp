#include "engine/ui/RectTransform.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

Vec2 Scale(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

// Children's placements follow a parent whose rectangle changed; children that stretch change
// size with it, and so on down. Inactive children follow when next read: every reader refreshes
// first, and nobody moves an inactive child's Transform directly meanwhile, so a long chat's
// hidden bubbles cost nothing when its container grows.
void FollowParent(const GameObject* parent) {
    for (GameObject* child : parent->activeChildren()) {
        auto* rt = child->GetComponent<RectTransform>();
        if (!rt) {
            continue;
        }
        rt->Refresh();
        if (rt->anchorMin() != rt->anchorMax()) {
            FollowParent(child);
        }
    }
}

}  // namespace

RectTransform* RectTransform::parentRect() const {
    GameObject* go = gameObject();
    GameObject* parent = go ? go->parent() : nullptr;
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::rect() const {
    const RectTransform* parent = parentRect();
    Vec2 parentSize = parent ? parent->rect().size() : Vec2{};
    // With a parent 200 wide, anchors 0 and 1 and a sizeDelta of -20, the width is 200 - 20 = 180,
    // and a pivot of 0.5 starts it at x = -90.
    Vec2 size = Scale(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// The anchor point in the parent's local space, picked between the two anchors by the own pivot.
// In a parent 200 wide with pivot 0.5, x starts at -100; anchors 0.5 and 1 with an own pivot of
// 0.5 give 0.75, so x is -100 + 150 = 50.
Vec2 RectTransform::ReferencePoint() const {
    const RectTransform* parent = parentRect();
    if (!parent) {
        return {};
    }
    Rect pr = parent->rect();
    Vec2 anchor = anchorMin_ + Scale(anchorMax_ - anchorMin_, pivot_);
    return pr.position() + Scale(pr.size(), anchor);
}

void RectTransform::Refresh() const {
    Transform* t = transform();
    if (!t) {
        return;
    }
    Vec2 local = t->localPosition.xy();
    if (!synced_ || local != writtenLocal_) {
        // First sight, or somebody moved the Transform directly: that is the new placement.
        anchoredPosition_ = local - ReferencePoint();
        writtenLocal_ = local;
        synced_ = true;
        ++changeCount_;
        return;
    }
    Vec2 wanted = ReferencePoint() + anchoredPosition_;
    if (wanted != local) {
        t->localPosition.x = wanted.x;
        t->localPosition.y = wanted.y;
        writtenLocal_ = wanted;
        ++changeCount_;
    }
}

bool RectTransform::HasDirectWrite() const {
    const Transform* t = transform();
    return t && (!synced_ || t->localPosition.xy() != writtenLocal_);
}

void RectTransform::WriteLocal() const {
    Transform* t = transform();
    if (!t) {
        return;
    }
    Vec2 wanted = ReferencePoint() + anchoredPosition_;
    if (!synced_ || wanted != writtenLocal_ || t->localPosition.xy() != wanted) {
        ++changeCount_;
    }
    t->localPosition.x = wanted.x;
    t->localPosition.y = wanted.y;
    writtenLocal_ = wanted;
    synced_ = true;
}

template <class F>
void RectTransform::Modify(F&& change) {
    Refresh();
    const GameObject* go = gameObject();
    if (go) {
        // Take in direct writes to the children while the old rectangle still applies.
        for (GameObject* child : go->activeChildren()) {
            if (auto* rt = child->GetComponent<RectTransform>()) {
                rt->Refresh();
            }
        }
    }
    Rect before = rect();
    const Vec2 oldMin = anchorMin_, oldMax = anchorMax_, oldPivot = pivot_, oldSize = sizeDelta_;
    change();
    if (anchorMin_ != oldMin || anchorMax_ != oldMax || pivot_ != oldPivot ||
        sizeDelta_ != oldSize) {
        ++changeCount_;
    }
    WriteLocal();
    if (go && !(rect() == before)) {
        FollowParent(go);
    }
}

Vec2 RectTransform::anchoredPosition() const {
    Refresh();
    return anchoredPosition_;
}

void RectTransform::SetAnchorMin(Vec2 value) {
    Modify([&] { anchorMin_ = value; });
}
void RectTransform::SetAnchorMax(Vec2 value) {
    Modify([&] { anchorMax_ = value; });
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    Modify([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}
void RectTransform::SetPivot(Vec2 value) {
    Modify([&] { pivot_ = value; });
}
void RectTransform::SetSizeDelta(Vec2 value) {
    if (value == sizeDelta_) {
        return;
    }
    Modify([&] { sizeDelta_ = value; });
}

void RectTransform::SetAnchoredPosition(Vec2 value) {
    // Modify is not needed here: the local rectangle stays the same, and the children's local
    // positions are relative to it.
    Refresh();
    anchoredPosition_ = value;
    WriteLocal();
}
void RectTransform::SetAnchoredPositionX(float x) {
    // The other axis is read through anchoredPosition(), which refreshes, so a direct write to it
    // is kept.
    SetAnchoredPosition({x, anchoredPosition().y});
}
void RectTransform::SetAnchoredPositionY(float y) {
    SetAnchoredPosition({anchoredPosition().x, y});
}

Vec2 RectTransform::offsetMin() const {
    return anchoredPosition() - Scale(sizeDelta_, pivot_);
}
Vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + Scale(sizeDelta_, Vec2{1, 1} - pivot_);
}

// Moves the lower-left corner and leaves the upper-right one in place. With sizeDelta 100, pivot
// 0.5 and anchoredPosition 0, offsetMin is -50; setting -30 gives an offset of 20, sizeDelta 80
// and anchoredPosition 10, so offsetMax is still 10 + 40 = 50.
void RectTransform::SetOffsetMin(Vec2 value) {
    Vec2 offset = value - offsetMin();
    Modify([&] {
        sizeDelta_ -= offset;
        anchoredPosition_ += Scale(offset, Vec2{1, 1} - pivot_);
    });
}

void RectTransform::SetOffsetMax(Vec2 value) {
    Vec2 offset = value - offsetMax();
    Modify([&] {
        sizeDelta_ += offset;
        anchoredPosition_ += Scale(offset, pivot_);
    });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const RectTransform* parent = parentRect();
    Vec2 parentSize = parent ? parent->rect().size() : Vec2{};
    Vec2 delta = sizeDelta_;
    // sizeDelta is what remains after the anchors' share: for a size of 150 in a parent 200 wide
    // with anchors 0 and 1, it is 150 - 200 = -50.
    SetComponent2(delta, axis,
                  size - Component2(parentSize, axis) *
                             (Component2(anchorMax_, axis) - Component2(anchorMin_, axis)));
    SetSizeDelta(delta);
}

void RectTransform::SetSize(Vec2 size) {
    SetSizeWithCurrentAnchors(Axis::Horizontal, size.x);
    SetSizeWithCurrentAnchors(Axis::Vertical, size.y);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const Axis axis =
        (edge == Edge::Top || edge == Edge::Bottom) ? Axis::Vertical : Axis::Horizontal;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    Modify([&] {
        SetComponent2(anchorMin_, axis, anchor);
        SetComponent2(anchorMax_, axis, anchor);
        SetComponent2(sizeDelta_, axis, size);
        const float p = Component2(pivot_, axis);
        SetComponent2(anchoredPosition_, axis,
                      fromEnd ? -inset - size * (1.0f - p) : inset + size * p);
    });
}

void RectTransform::Stretch() {
    Modify([&] {
        anchorMin_ = {0, 0};
        anchorMax_ = {1, 1};
        sizeDelta_ = {};
        anchoredPosition_ = {};
    });
}

std::array<Vec2, 4> RectTransform::GetWorldCorners() const {
    // A stale position on an ancestor would shift the corners too, so the chain is refreshed
    // before TransformPoint is used.
    for (const RectTransform* rt = this; rt; rt = rt->parentRect()) {
        rt->Refresh();
    }
    Rect r = rect();
    const Transform* t = transform();
    auto world = [&](float x, float y) { return t->TransformPoint(Vec3{x, y, 0.0f}).xy(); };
    return {world(r.xMin(), r.yMin()), world(r.xMin(), r.yMax()), world(r.xMax(), r.yMax()),
            world(r.xMax(), r.yMin())};
}

Rect RectTransform::WorldRect() const {
    auto c = GetWorldCorners();
    float xmin = c[0].x, xmax = c[0].x, ymin = c[0].y, ymax = c[0].y;
    for (const Vec2& p : c) {
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    return Rect::MinMax(xmin, ymin, xmax, ymax);
}

bool RectTransform::IsFlattened() const {
    // Walks the Transforms, not the RectTransforms, so a plain object's scale counts too.
    // Mirroring with a scale of -1 does not flatten.
    for (const Transform* t = transform(); t; t = t->parent()) {
        if (std::fabs(t->localScale.x) < 1e-6f || std::fabs(t->localScale.y) < 1e-6f) {
            return true;
        }
    }
    return false;
}

Vec2 RectTransform::WorldPivot() const {
    return LocalToWorld({});
}

Vec2 RectTransform::WorldToLocal(Vec2 canvasPoint) const {
    for (const RectTransform* rt = this; rt; rt = rt->parentRect()) {
        rt->Refresh();
    }
    return transform()->InverseTransformPoint(Vec3{canvasPoint.x, canvasPoint.y, 0.0f}).xy();
}

Vec2 RectTransform::LocalToWorld(Vec2 localPoint) const {
    for (const RectTransform* rt = this; rt; rt = rt->parentRect()) {
        rt->Refresh();
    }
    return transform()->TransformPoint(Vec3{localPoint.x, localPoint.y, 0.0f}).xy();
}

}  // namespace engine
