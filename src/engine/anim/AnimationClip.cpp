/*
 * Builds clips from keyframes and events, and reads a curve's value at a given time. The tween
 * methods make a two-key curve with Tween and pass it to AddCurve, which sorts the keys. Evaluate
 * and length both rely on that order, so keys put straight into the public vectors must already be
 * sorted by time.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

// At t = 0.5 EaseIn gives 0.125, EaseOut 0.875 and EaseInOut 0.5; Constant stays at 0 until t
// reaches 1.
float ApplyEase(Ease ease, float t) {
    t = Clamp01(t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::EaseIn:
            return t * t * t;
        case Ease::EaseOut: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::EaseInOut:
            return t * t * (3.0f - 2.0f * t);
        case Ease::Constant:
            return t >= 1.0f ? 1.0f : 0.0f;
    }
    return t;
}

AnimatedValue AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) {
        return {};
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    // Few keys per curve: a linear walk is the cheapest search.
    std::size_t i = 1;
    while (i < keys.size() && keys[i].time < time) {
        ++i;
    }
    // Here a.time < time <= b.time, and the earlier key's ease shapes the segment. With the value
    // 0 at 0 s and 10 at 2 s, Linear at 0.5 s gives t = 0.25 and the value 2.5.
    const Keyframe& a = keys[i - 1];
    const Keyframe& b = keys[i];
    const float span = b.time - a.time;
    const float t = span > 0.0f ? ApplyEase(a.ease, (time - a.time) / span) : 1.0f;
    AnimatedValue out{};
    for (std::size_t k = 0; k < out.size(); ++k) {
        out[k] = LerpUnclamped(a.value[k], b.value[k], t);
    }
    return out;
}

// SetLength can only lengthen a clip: 0.5 set on a clip whose last key is at 0.8 still gives 0.8.
float AnimationClip::length() const {
    float end = length_;
    for (const AnimationCurve& c : curves) {
        if (!c.keys.empty()) {
            end = std::max(end, c.keys.back().time);
        }
    }
    for (const AnimationEvent& e : events) {
        end = std::max(end, e.time);
    }
    return end;
}

AnimationClip& AnimationClip::AddCurve(AnimationCurve curve) {
    // The stable sort keeps keys of equal time in the order given, so such a pair makes a jump
    // from the first value to the second.
    std::stable_sort(curve.keys.begin(), curve.keys.end(),
                     [](const Keyframe& x, const Keyframe& y) { return x.time < y.time; });
    curves.push_back(std::move(curve));
    return *this;
}

namespace {

AnimationCurve Tween(const std::string& path, AnimatedProperty property, AnimatedValue from,
                     AnimatedValue to, float start, float end, Ease ease) {
    AnimationCurve c;
    c.path = path;
    c.property = property;
    c.keys.push_back({start, from, ease});
    // An end before the start is pulled up to it, which keeps the keys in order. Nothing follows
    // the last key, so its ease has no effect.
    c.keys.push_back({std::max(start, end), to, Ease::Linear});
    return c;
}

}  // namespace

AnimationClip& AnimationClip::AddScale(const std::string& path, float from, float to, float start,
                                       float end, Ease ease) {
    return AddCurve(Tween(path, AnimatedProperty::Scale, {from, from, 1.0f, 0.0f},
                          {to, to, 1.0f, 0.0f}, start, end, ease));
}

AnimationClip& AnimationClip::AddAlpha(const std::string& path, float from, float to, float start,
                                       float end, Ease ease) {
    return AddCurve(Tween(path, AnimatedProperty::Alpha, {from}, {to}, start, end, ease));
}

AnimationClip& AnimationClip::AddPosition(const std::string& path, Vec2 from, Vec2 to, float start,
                                          float end, Ease ease) {
    return AddCurve(Tween(path, AnimatedProperty::AnchoredPosition, {from.x, from.y}, {to.x, to.y},
                          start, end, ease));
}

AnimationClip& AnimationClip::AddPositionOffset(const std::string& path, Vec2 from, Vec2 to,
                                                float start, float end, Ease ease) {
    AddPosition(path, from, to, start, end, ease);
    // AddCurve appends, so back() is the curve just made.
    curves.back().relative = true;
    return *this;
}

AnimationClip& AnimationClip::AddRotation(const std::string& path, float from, float to,
                                          float start, float end, Ease ease) {
    return AddCurve(Tween(path, AnimatedProperty::RotationZ, {from}, {to}, start, end, ease));
}

AnimationClip& AnimationClip::AddColor(const std::string& path, Color from, Color to, float start,
                                       float end, Ease ease) {
    return AddCurve(Tween(path, AnimatedProperty::Color, {from.r, from.g, from.b, from.a},
                          {to.r, to.g, to.b, to.a}, start, end, ease));
}

AnimationClip& AnimationClip::AddActive(const std::string& path, bool active, float time) {
    AnimationCurve c;
    c.path = path;
    c.property = AnimatedProperty::Active;
    const float on = active ? 1.0f : 0.0f;
    // With active true and time 0.5 the keys are 0 at 0 s and 1 at 0.5 s. At time 0 one key is
    // enough, since Evaluate holds it throughout.
    if (time > 0.0f) {
        c.keys.push_back({0.0f, {1.0f - on}, Ease::Constant});
    }
    c.keys.push_back({time, {on}, Ease::Constant});
    return AddCurve(std::move(c));
}

AnimationClip& AnimationClip::AddEvent(float time, std::string functionName) {
    events.push_back({time, std::move(functionName)});
    // Events of equal time keep the order in which they were added, and the animator fires them in
    // that order.
    std::stable_sort(
        events.begin(), events.end(),
        [](const AnimationEvent& x, const AnimationEvent& y) { return x.time < y.time; });
    return *this;
}

}  // namespace engine
