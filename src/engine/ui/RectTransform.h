#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiTypes.h"

namespace engine {

// The rectangle of a UI element inside its parent's rectangle.
//
// Units are canvas pixels, y up (see UiTypes.h). The rectangle's corners are the parent's
// rectangle interpolated by anchorMin / anchorMax, grown by sizeDelta; the pivot (0..1 inside the
// own rectangle) is the point that anchoredPosition places, relative to the anchor reference
// point, and the point scale and z rotation (from the core Transform) turn about.
//
// The element's placement is kept in the core Transform's localPosition (so Transform::Position()
// is the world position in canvas pixels); anchoredPosition is the authoritative value: when the
// parent rectangle changes size, children keep their anchoredPosition, and a direct write to
// transform()->localPosition is taken as a new anchoredPosition.
// A RectTransform whose parent has none lays out against an empty rectangle at the parent's origin.
class RectTransform : public ComponentOf<RectTransform> {
public:
    RectTransform() = default;
    RectTransform(const RectTransform& other) = default;

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec2 anchoredPosition() const;

    void SetAnchorMin(Vec2 value);
    void SetAnchorMax(Vec2 value);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 value);
    void SetSizeDelta(Vec2 value);
    void SetAnchoredPosition(Vec2 value);
    void SetAnchoredPositionX(float x);
    void SetAnchoredPositionY(float y);

    // Offsets of the lower-left and upper-right corners from their anchors.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 value);
    void SetOffsetMax(Vec2 value);

    // The own rectangle in local space: the pivot is at (0, 0).
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    // Sets the rectangle's size on one axis / both axes, whatever the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetSize(Vec2 size);
    // Anchors the element to one parent edge, `inset` away from it, `size` wide along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Fills the parent rectangle (anchors 0..1, no offsets).
    void Stretch();

    // Corners in canvas pixels: lower-left, upper-left, upper-right, lower-right.
    std::array<Vec2, 4> GetWorldCorners() const;
    // The axis-aligned bounds of the world corners, in canvas pixels.
    Rect WorldRect() const;
    Vec2 WorldPivot() const;

    // True when a zero scale up the chain flattens the element: it has no inverse and no area.
    bool IsFlattened() const;

    // Canvas point to this element's local space (pivot at 0) and back.
    Vec2 WorldToLocal(Vec2 canvasPoint) const;
    Vec2 LocalToWorld(Vec2 localPoint) const;

    // The parent's RectTransform, if any.
    RectTransform* parentRect() const;

    // Re-derives the placement after a direct Transform write or a parent change. Cheap when
    // nothing changed; the UI passes call it as they walk the tree.
    void Refresh() const;
    // True when the Transform was moved directly since this component last placed it (or never
    // was): the next Refresh takes that position in.
    bool HasDirectWrite() const;

    // Counts changes of any RectTransform's values or placement; with GameObject::ChangeCount it
    // tells the canvas whether layout has anything new to do.
    static std::uint64_t ChangeCount() { return changeCount_; }

private:
    Vec2 ReferencePoint() const;
    // Applies a change to the own values, keeping anchoredPosition and children's placements.
    template <class F>
    void Modify(F&& change);
    void WriteLocal() const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100.0f, 100.0f};
    mutable Vec2 anchoredPosition_{};
    // The localPosition last written by this component, to notice direct writes.
    mutable Vec2 writtenLocal_{};
    mutable bool synced_ = false;

    static inline std::uint64_t changeCount_ = 0;
};

}  // namespace engine
