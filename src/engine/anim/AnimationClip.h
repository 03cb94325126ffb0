#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// What a curve drives on the object at its path (relative to the animator's object; "" is the
// object itself).
enum class AnimatedProperty {
    AnchoredPosition,  // x, y of the RectTransform
    Scale,             // x, y, z of the transform's local scale
    RotationZ,         // degrees
    Alpha,             // the CanvasGroup's alpha, else the Image's or Text's colour alpha
    Color,             // r, g, b, a of the Image, else of the Text
    Active,            // the object's own active flag (>= 0.5 is active); never blended
};

// How a key moves on to the next one.
enum class Ease { Linear, EaseIn, EaseOut, EaseInOut, Constant };

using AnimatedValue = std::array<float, 4>;

struct Keyframe {
    float time = 0.0f;
    AnimatedValue value{};
    Ease ease = Ease::Linear;
};

struct AnimationCurve {
    std::string path;
    AnimatedProperty property = AnimatedProperty::Scale;
    std::vector<Keyframe> keys;  // sorted by time
    // The values add to the target's value when the animator first bound it (slides).
    bool relative = false;

    // Held before the first key and after the last.
    AnimatedValue Evaluate(float time) const;
};

// Calls the operation of this name on the animator object's components when the state's time
// passes `time` (an event at 0 fires when the state is entered).
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
};

// A clip: curves and events over a length of time. Built in code by the scene builders:
//     AnimationClip clip("Show");
//     clip.AddScale("", 0.92f, 1.0f, 0.0f, 0.22f, Ease::EaseOut).AddEvent(0.22f, "OnAnimationEnd");
class AnimationClip {
public:
    AnimationClip() = default;
    explicit AnimationClip(std::string clipName, bool looping = false)
        : name(std::move(clipName)), loop(looping) {}

    std::string name;
    bool loop = false;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;

    // The last key or event time, unless a longer length was set.
    float length() const;
    void SetLength(float seconds) { length_ = seconds; }

    AnimationClip& AddCurve(AnimationCurve curve);
    // Two-key tweens from `start` to `end` seconds.
    AnimationClip& AddScale(const std::string& path, float from, float to, float start, float end,
                            Ease ease = Ease::Linear);
    AnimationClip& AddAlpha(const std::string& path, float from, float to, float start, float end,
                            Ease ease = Ease::Linear);
    AnimationClip& AddPosition(const std::string& path, Vec2 from, Vec2 to, float start, float end,
                               Ease ease = Ease::Linear);
    // Offsets added to the bound position: a slide that works wherever the object is laid out.
    AnimationClip& AddPositionOffset(const std::string& path, Vec2 from, Vec2 to, float start,
                                     float end, Ease ease = Ease::Linear);
    AnimationClip& AddRotation(const std::string& path, float from, float to, float start,
                               float end, Ease ease = Ease::Linear);
    AnimationClip& AddColor(const std::string& path, Color from, Color to, float start, float end,
                            Ease ease = Ease::Linear);
    // The object's active flag from `time` on (and before it, the opposite).
    AnimationClip& AddActive(const std::string& path, bool active, float time = 0.0f);
    AnimationClip& AddEvent(float time, std::string functionName);

private:
    float length_ = 0.0f;
};

// 0..1 in, 0..1 out.
float ApplyEase(Ease ease, float t);

}  // namespace engine
