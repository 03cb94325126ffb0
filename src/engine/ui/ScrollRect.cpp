#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Resistance when pulled past an end: the further, the harder, never more than the view.
float RubberDelta(float overStretching, float viewSize) {
    // For a pull of 100 in a view of 200: 100 * 0.55 / 200 = 0.275, and (1 - 1 / 1.275) * 200 is
    // about 43.
    return (1.0f - (1.0f / ((std::fabs(overStretching) * 0.55f / viewSize) + 1.0f))) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards target (the usual game-engine smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTo = target;
    target = current - change;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Once the step reaches or passes the target, it ends there with zero velocity, so the spring
    // does not swing back.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = dt > 0.0f ? (output - originalTo) / dt : 0.0f;
    }
    return output;
}

}  // namespace

RectTransform* ScrollRect::content() const {
    return contentRef_.Get(gameObject());
}

RectTransform* ScrollRect::viewport() const {
    RectTransform* v = viewportRef_.Get(gameObject());
    return v ? v : GetComponent<RectTransform>();
}

void ScrollRect::GetBounds(Bounds& view, Bounds& contentBounds) const {
    RectTransform* v = viewport();
    RectTransform* c = content();
    view = {};
    contentBounds = {};
    if (!v || !c) {
        return;
    }
    Rect vr = v->rect();
    view = {vr.yMin(), vr.yMax()};
    auto corners = c->GetWorldCorners();
    float lo = std::numeric_limits<float>::max();
    float hi = std::numeric_limits<float>::lowest();
    // All four corners are converted because scale or rotation can make any of them the lowest or
    // highest.
    for (const Vec2& p : corners) {
        float y = v->WorldToLocal(p).y;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    contentBounds = {lo, hi};
    // Content shorter than the view counts as tall as the view, grown away from its pivot.
    const float excess = view.size() - contentBounds.size();
    if (excess > 0.0f) {
        // With content 100 tall, a view of 200 and a pivot at the top (1), the centre drops by 50:
        // the top edge stays and the extra 100 goes below.
        float center = (lo + hi) * 0.5f - excess * (c->pivot().y - 0.5f);
        contentBounds = {center - view.size() * 0.5f, center + view.size() * 0.5f};
    }
}

float ScrollRect::CalculateOffset(float delta) const {
    if (movementType == MovementType::Unrestricted) {
        return 0.0f;
    }
    Bounds view, c;
    GetBounds(view, c);
    c.min += delta;
    c.max += delta;
    // A positive value is a gap above the content, which must move up; a negative minOffset is a
    // gap below it. Since GetBounds makes the content at least as tall as the view, both gaps
    // cannot occur together.
    const float maxOffset = view.max - c.max;
    const float minOffset = view.min - c.min;
    if (maxOffset > 0.001f) {
        return maxOffset;
    }
    if (minOffset < -0.001f) {
        return minOffset;
    }
    return 0.0f;
}

float ScrollRect::verticalNormalizedPosition() const {
    Bounds view, c;
    GetBounds(view, c);
    if (c.size() <= view.size() + 0.001f) {
        return view.min > c.min + 0.001f ? 1.0f : 0.0f;
    }
    // With a view of 200 and content of 600, a content bottom 100 below the view's gives 100 / 400
    // = 0.25. Content pulled past an end gives values outside 0..1.
    return (view.min - c.min) / (c.size() - view.size());
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    RectTransform* c = content();
    if (!c) {
        return;
    }
    Bounds view, cb;
    GetBounds(view, cb);
    const float hidden = cb.size() - view.size();
    const float contentMin = view.min - value * hidden;
    const float y = c->anchoredPosition().y;
    const float newY = y + contentMin - cb.min;
    if (std::fabs(y - newY) > 0.01f) {
        SetContentY(newY);
        velocity_.value.y = 0.0f;
    }
}

void ScrollRect::SetContentY(float y) {
    if (RectTransform* c = content()) {
        c->SetAnchoredPositionY(y);
    }
}

void ScrollRect::MoveContentBy(float dy) {
    if (RectTransform* c = content()) {
        SetContentY(c->anchoredPosition().y + dy);
        contentStartPosition_.value.y += dy;
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& /*data*/) {
    velocity_.value = Vec2{};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* c = content();
    if (!c || !isActiveAndEnabled()) {
        return;
    }
    pointerStartLocal_.value = viewport()->WorldToLocal(data.position);
    contentStartPosition_.value = c->anchoredPosition();
    dragging_.value = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* c = content();
    if (!dragging_.value || !c) {
        return;
    }
    Vec2 local = viewport()->WorldToLocal(data.position);
    float y = contentStartPosition_.value.y + (local.y - pointerStartLocal_.value.y);
    const float current = c->anchoredPosition().y;
    const float offset = CalculateOffset(y - current);
    y += offset;
    if (movementType == MovementType::Elastic && offset != 0.0f) {
        Bounds view, cb;
        GetBounds(view, cb);
        y -= RubberDelta(offset, view.size());
    }
    SetContentY(y);
}

void ScrollRect::OnEndDrag(PointerEventData& /*data*/) {
    dragging_.value = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
    RectTransform* c = content();
    if (!c || !isActiveAndEnabled()) {
        return;
    }
    // The wheel turned up shows what is above: the content moves down.
    float delta = data.scrollDelta.y != 0.0f ? data.scrollDelta.y : data.scrollDelta.x;
    float distance = -delta * scrollSensitivity;
    scrolling_.value = true;
    if (inertia && movementType != MovementType::Clamped) {
        // A push that glides the same distance, so the wheel scrolls smoothly.
        velocity_.value.y += distance * -std::log(std::clamp(decelerationRate, 0.001f, 0.999f));
        return;
    }
    float y = c->anchoredPosition().y + distance;
    if (movementType == MovementType::Clamped) {
        y += CalculateOffset(y - c->anchoredPosition().y);
    }
    SetContentY(y);
}

void ScrollRect::OnDisable() {
    dragging_.value = false;
    velocity_.value = Vec2{};
}

double ScrollRect::SecondsUntilDue() const {
    const bool moving = dragging_.value || velocity_.value.y != 0.0f ||
                        (content() && CalculateOffset(0.0f) != 0.0f);
    return moving ? 0.0 : kNeverDue;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content();
    if (!c) {
        return;
    }
    const float dt = Time::unscaledDeltaTime();
    if (dt <= 0.0f) {
        return;
    }
    const float offset = CalculateOffset(0.0f);
    float& v = velocity_.value.y;
    if (!dragging_.value && (offset != 0.0f || v != 0.0f)) {
        const float current = c->anchoredPosition().y;
        float y = current;
        if (movementType == MovementType::Elastic && offset != 0.0f) {
            float speed = v;
            float smoothTime = elasticity * (scrolling_.value ? 3.0f : 1.0f);
            y = SmoothDamp(current, current + offset, speed, smoothTime, dt);
            if (std::fabs(speed) < 1.0f) {
                speed = 0.0f;
            }
            v = speed;
        } else if (inertia) {
            v *= std::pow(decelerationRate, dt);
            if (std::fabs(v) < 1.0f) {
                v = 0.0f;
            }
            y += v * dt;
        } else {
            v = 0.0f;
        }
        if (movementType == MovementType::Clamped) {
            y += CalculateOffset(y - current);
        }
        SetContentY(y);
    }
    const float now = c->anchoredPosition().y;
    if (dragging_.value && inertia) {
        float newVelocity = (now - prevY_.value) / dt;
        v = LerpUnclamped(v, newVelocity, std::min(1.0f, dt * 10.0f));
    }
    if (now != prevY_.value) {
        onValueChanged.Invoke(normalizedPosition());
    }
    prevY_.value = now;
    scrolling_.value = false;
}

}  // namespace engine
