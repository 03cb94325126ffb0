#pragma once

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

// The pop-up window: bool "Show". States "Hidden" (the card inactive, scaled down, transparent),
// "Show" and "Hide"; "Hide" returns to "Hidden" once it has played out. The card at `card` is
// scaled and faded (give it a CanvasGroup so that everything on it fades).
struct WindowAnimation {
    std::string card = "Window";
    float showSeconds = 0.22f;
    float hideSeconds = 0.16f;
    float hiddenScale = 0.92f;
    // Called at the start of the show animation (the swing sound) and at the end of both.
    std::string startEvent = "OnSwingStarted";
    std::string endEvent = "OnAnimationEnd";
};

// A chat bubble: bool "Show" plays "Appear" once (scale up and fade in, about the bubble's pivot:
// put the pivot at the bubble's bottom corner on its speaker's side). Until then the bubble is
// left as it is ("Idle").
struct BubbleAnimation {
    std::string target;  // "" is the bubble itself
    float seconds = 0.18f;
    float fromScale = 0.85f;
    std::string endEvent;  // none by default
};

// A panel that appears on a trigger: "Hidden" (transparent) until the trigger, then "Show": fade
// in, scale up and slide from `slideFrom` (an offset from its laid-out place) into place.
struct PanelAnimation {
    std::string trigger = "Show";
    std::string target;
    float seconds = 0.35f;
    float fromScale = 0.9f;
    Vec2 slideFrom{0.0f, -40.0f};
    std::string endEvent;
};

// Ready-made controllers for the scenes.
class AnimatorControllers {
public:
    static std::shared_ptr<const AnimatorController> Window(const WindowAnimation& options = {});
    static std::shared_ptr<const AnimatorController> Bubble(const BubbleAnimation& options = {});
    static std::shared_ptr<const AnimatorController> Panel(const PanelAnimation& options = {});
    // "Idle" (untouched) until `trigger`, then the clip once, e.g. trigger "Win" and a checkmate
    // clip whose events name the game operations to call.
    static std::shared_ptr<const AnimatorController> OnTrigger(const std::string& trigger,
                                                               AnimationClip clip);
};

}  // namespace engine
