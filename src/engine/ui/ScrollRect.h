#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/PartRef.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class RectTransform;

// A vertical scroll view: `content` moves inside `viewport` (by default the child "Viewport" and
// its child "Content"; the viewport should carry a RectMask2D to clip). Dragging moves the content
// with the pointer, with rubber-band resistance past the ends; released, it keeps its speed and
// slows down (inertia, decelerationRate per second) and springs back inside (elasticity seconds).
// The wheel scrolls by scrollSensitivity canvas pixels per notch, smoothly.
//
// verticalNormalizedPosition: 0 shows the bottom of the content, 1 its top. Content shorter than
// the viewport counts as the viewport's height, grown away from its pivot (a chat's content with
// its pivot at the bottom stays at the bottom of the view).
class ScrollRect : public ComponentOf<ScrollRect>,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    ScrollRect() : viewportRef_("Viewport"), contentRef_("Viewport/Content") {}
    ScrollRect(const ScrollRect&) = default;

    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 60.0f;
    // Notified with the normalized position when the content moves.
    Event<Vec2> onValueChanged;

    RectTransform* content() const;
    // The viewport; this object's own rectangle when there is none.
    RectTransform* viewport() const;
    void SetContent(RectTransform* rect) { contentRef_.Set(gameObject(), rect); }
    void SetViewport(RectTransform* rect) { viewportRef_.Set(gameObject(), rect); }

    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    Vec2 normalizedPosition() const { return {0.0f, verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vec2 value) { SetVerticalNormalizedPosition(value.y); }

    Vec2 velocity() const { return velocity_.value; }
    void SetVelocity(Vec2 v) { velocity_.value = v; }
    // Stops inertia and spring-back at once (the content stays where it is).
    void StopMovement() { velocity_.value = Vec2{}; }
    // Moves the content by dy canvas pixels as if it had been there all along: a glide or a
    // drag under way goes on from the new place (a list that grows keeps its lines in view).
    void MoveContentBy(float dy);
    bool IsDragging() const { return dragging_.value; }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

protected:
    void LateUpdate() override;
    // Moving while dragged, gliding or springing back into its bounds.
    double SecondsUntilDue() const override;
    void OnDisable() override;

private:
    struct Bounds {
        float min = 0.0f;
        float max = 0.0f;
        float size() const { return max - min; }
    };
    // Vertical extents of the view and of the content, in the viewport's local space.
    void GetBounds(Bounds& view, Bounds& contentBounds) const;
    // How far the content must move to be back inside (0 when it is), after moving it by delta.
    float CalculateOffset(float delta) const;
    void SetContentY(float y);

    PartRef<RectTransform> viewportRef_;
    PartRef<RectTransform> contentRef_;
    InstanceOnly<Vec2> velocity_;
    InstanceOnly<bool> dragging_{false};
    InstanceOnly<bool> scrolling_{false};
    InstanceOnly<Vec2> pointerStartLocal_;
    InstanceOnly<Vec2> contentStartPosition_;
    InstanceOnly<float> prevY_{0.0f};
    InstanceOnly<float> prevNormalized_{-1.0f};
};

}  // namespace engine
