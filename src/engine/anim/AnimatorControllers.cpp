/*
 * Assembles ready-made controllers from option structs: each function declares its parameter,
 * builds the clips, moves them into states and then links the states. The resting state is added
 * first in each, which makes it the default. Transitions keep the default duration of 0, so poses
 * switch without a blend and the motion comes from the clips alone.
 */
#include "engine/anim/AnimatorControllers.h"

namespace engine {

// The card must be an object below the animator's own: the hidden state deactivates it, and
// deactivating the animator's object would reset the state machine.
std::shared_ptr<const AnimatorController> AnimatorControllers::Window(const WindowAnimation& o) {
    auto c = std::make_shared<AnimatorController>("Window");
    c->AddBool("Show");

    AnimationClip hidden("Hidden");
    hidden.AddActive(o.card, false).AddScale(o.card, o.hiddenScale, o.hiddenScale, 0.0f, 0.0f);
    hidden.AddAlpha(o.card, 0.0f, 0.0f, 0.0f, 0.0f);

    AnimationClip show("Show");
    show.AddActive(o.card, true)
        .AddScale(o.card, o.hiddenScale, 1.0f, 0.0f, o.showSeconds, Ease::EaseOut)
        .AddAlpha(o.card, 0.0f, 1.0f, 0.0f, o.showSeconds, Ease::EaseOut);
    AnimationClip hide("Hide");
    // Hide sets the card active too, because a property its clip left out would go back to its
    // value at binding time.
    hide.AddActive(o.card, true)
        .AddScale(o.card, 1.0f, o.hiddenScale, 0.0f, o.hideSeconds, Ease::EaseIn)
        .AddAlpha(o.card, 1.0f, 0.0f, 0.0f, o.hideSeconds, Ease::EaseIn);
    // An empty name means no event. By default Show fires at 0 and 0.22 seconds, Hide at 0.16.
    if (!o.startEvent.empty()) {
        show.AddEvent(0.0f, o.startEvent);
    }
    if (!o.endEvent.empty()) {
        show.AddEvent(o.showSeconds, o.endEvent);
        hide.AddEvent(o.hideSeconds, o.endEvent);
    }

    c->AddState("Hidden", std::move(hidden));
    c->AddState("Show", std::move(show));
    c->AddState("Hide", std::move(hide));
    c->AddTransition("Hidden", "Show").If("Show");
    // Added before the exit to Hidden, so if "Show" is true just as Hide ends, the window reopens
    // instead of passing through Hidden.
    c->AddTransition("Hide", "Show").If("Show");
    c->AddTransition("Show", "Hide").IfNot("Show");
    c->AddTransition("Hide", "Hidden").ExitTime(1.0f);
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorControllers::Bubble(const BubbleAnimation& o) {
    auto c = std::make_shared<AnimatorController>("Bubble");
    c->AddBool("Show");
    AnimationClip appear("Appear");
    appear.AddScale(o.target, o.fromScale, 1.0f, 0.0f, o.seconds, Ease::EaseOut)
        .AddAlpha(o.target, 0.0f, 1.0f, 0.0f, o.seconds, Ease::Linear);
    if (!o.endEvent.empty()) {
        appear.AddEvent(o.seconds, o.endEvent);
    }
    // A clip without curves animates nothing, so returning here puts scale and alpha back to their
    // bound values.
    c->AddState("Idle", AnimationClip("Idle"));
    c->AddState("Appear", std::move(appear));
    c->AddTransition("Idle", "Appear").If("Show");
    // No exit time, so clearing "Show" can cut Appear short.
    c->AddTransition("Appear", "Idle").IfNot("Show");
    return c;
}

// The trigger name also names the shown state, so it must differ from "Hidden". No transition
// leaves that state; the panel stays in place until the animator is reset or told to play another
// state.
std::shared_ptr<const AnimatorController> AnimatorControllers::Panel(const PanelAnimation& o) {
    auto c = std::make_shared<AnimatorController>("Panel");
    c->AddTrigger(o.trigger);
    AnimationClip hidden("Hidden");
    hidden.AddAlpha(o.target, 0.0f, 0.0f, 0.0f, 0.0f)
        .AddScale(o.target, o.fromScale, o.fromScale, 0.0f, 0.0f)
        .AddPositionOffset(o.target, o.slideFrom, o.slideFrom, 0.0f, 0.0f);
    AnimationClip show(o.trigger);
    // The slide ends at a zero offset, the laid-out place: by default from (0, -40) to (0, 0) in
    // 0.35 seconds.
    show.AddAlpha(o.target, 0.0f, 1.0f, 0.0f, o.seconds, Ease::EaseOut)
        .AddScale(o.target, o.fromScale, 1.0f, 0.0f, o.seconds, Ease::EaseOut)
        .AddPositionOffset(o.target, o.slideFrom, {}, 0.0f, o.seconds, Ease::EaseOut);
    if (!o.endEvent.empty()) {
        show.AddEvent(o.seconds, o.endEvent);
    }
    c->AddState("Hidden", std::move(hidden));
    c->AddState(o.trigger, std::move(show));
    c->AddTransition("Hidden", o.trigger).If(o.trigger);
    return c;
}

// The trigger doubles as a state name and must not be "Idle". The clip's state has no way out, so
// setting the trigger again does not replay it.
std::shared_ptr<const AnimatorController> AnimatorControllers::OnTrigger(const std::string& trigger,
                                                                         AnimationClip clip) {
    auto c = std::make_shared<AnimatorController>(trigger);
    c->AddTrigger(trigger);
    c->AddState("Idle", AnimationClip("Idle"));
    c->AddState(trigger, std::move(clip));
    c->AddTransition("Idle", trigger).If(trigger);
    return c;
}

}  // namespace engine
