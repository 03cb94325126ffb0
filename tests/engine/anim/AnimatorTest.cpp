/*
 * Runs the animator frame by frame in fixed 0.02 s steps and checks poses, states and event
 * timing. Some tests use the ready-made window, panel and bubble controllers, others build a small
 * controller with their own clips and transitions. A logging component records each animation
 * event with its frame number and can run an action inside the event. Parameters are set between
 * ticks and take effect in the next one, so the expected frame numbers depend on when each was
 * set.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorControllers.h"
#include "engine/anim/IAnimationEventReceiver.h"
#include "engine/core/CoreTestSupport.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::Animator;
using engine::AnimatorControllers;
using engine::GameObject;

// Writes "<event>@<frame>" for every animation event; an optional action runs inside it.
class EventLog : public engine::ComponentOf<EventLog>, public engine::IAnimationEventReceiver {
public:
    std::vector<std::string> lines;
    // May be left empty; it is called after the line is logged, so an action sees its own event in
    // the list.
    std::function<void(const std::string&)> onEvent;

    void OnAnimationEvent(const std::string& name) override {
        lines.push_back(name + "@" + std::to_string(engine::Time::frameCount()));
        if (onEvent)
            onEvent(name);
    }
};

class AnimatorTest : public coretest::EngineTest {
protected:
    // At this step the 0.22 s show clip takes 11 frames and the 0.16 s hide clip takes 8.
    static constexpr double kFrame = 0.02;

    // A window root with a "Window" card that fades through its CanvasGroup.
    void MakeWindow() {
        root = GameObject::Create("Dialogue");
        card = GameObject::Create("Window", root);
        card->AddComponent<engine::RectTransform>();
        group = card->AddComponent<engine::CanvasGroup>();
        log = root->AddComponent<EventLog>();
        // Added last, so the card and its components already exist when the animator arrives.
        animator = root->AddComponent<Animator>(AnimatorControllers::Window());
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Tick(kFrame);
    }

    // Filled in by MakeWindow or by the test itself; whatever a test does not create stays null.
    GameObject* root = nullptr;
    GameObject* card = nullptr;
    engine::CanvasGroup* group = nullptr;
    EventLog* log = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, WindowShowAndHideCallTheirEventsOnTimeAndReportAnimating) {
    MakeWindow();
    Frames(1);
    EXPECT_FALSE(card->activeSelf());  // hidden until shown
    EXPECT_FALSE(animator->IsAnimating());

    animator->SetBool("Show", true);  // before frame 2
    Frames(1);
    EXPECT_TRUE(card->activeSelf());
    EXPECT_TRUE(animator->IsAnimating());
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Show"));
    // The frame that starts the clip already advances it, so frames 2 to 6 make five steps, or 0.1
    // s.
    Frames(4);  // 0.1 s of 0.22 s
    EXPECT_GT(card->transform()->localScale.x, 0.92f);
    EXPECT_LT(card->transform()->localScale.x, 1.0f);
    EXPECT_GT(group->alpha, 0.0f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.1f / 0.22f, 1e-4f);
    // Frames 2 to 12 are 11 steps of 0.02 s, so the end event falls in frame 12.
    Frames(6);  // 0.22 s: frame 12
    EXPECT_EQ(log->lines, (std::vector<std::string>{"OnSwingStarted@2", "OnAnimationEnd@12"}));
    EXPECT_FALSE(animator->IsAnimating());
    EXPECT_FLOAT_EQ(card->transform()->localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);

    log->lines.clear();
    // Uses the hashed form of the parameter name, which must reach the same bool as the string
    // form above.
    animator->SetBool(Animator::StringToHash("Show"), false);
    Frames(7);  // 0.14 s of 0.16 s
    EXPECT_TRUE(animator->IsAnimating());
    EXPECT_TRUE(log->lines.empty());
    Frames(1);
    EXPECT_EQ(log->lines, (std::vector<std::string>{"OnAnimationEnd@20"}));
    // The end event comes one frame before the change to Hidden, so the card is switched off only
    // in this extra frame.
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Hidden"));
    EXPECT_FALSE(card->activeSelf());
}

TEST_F(AnimatorTest, AHandlerMayReopenTheWindowFromTheHideEndEvent) {
    MakeWindow();
    animator->SetBool("Show", true);
    Frames(12);
    int reopened = 0;
    log->onEvent = [&](const std::string& name) {
        // The Show check tells the end of hiding from the end of showing, since both raise the
        // same event. The counter limits the action to the first time; without it a later hide
        // would reopen the window again.
        if (name == "OnAnimationEnd" && !animator->GetBool("Show") && reopened++ == 0) {
            animator->SetBool("Show", true);
        }
    };
    animator->SetBool("Show", false);
    // Hiding ends in the eighth frame, where the handler sets the bool; the ninth lets the
    // animator act on it.
    Frames(9);
    EXPECT_EQ(reopened, 1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Show"));
    EXPECT_TRUE(card->activeSelf());
}

// Triggers fire one transition and are used up; bools hold.
TEST_F(AnimatorTest, TriggersAreConsumedAndExitTimesReturn) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddTrigger("Win");
    controller->AddBool("Loop");
    controller->AddState("Idle", engine::AnimationClip("Idle"));
    engine::AnimationClip win("Win");
    // The scale grows from 1 to 2 over 0.1 s, and the event sits exactly on the clip's end, so it
    // must fire before the exit transition leaves the state.
    win.AddScale("", 1.0f, 2.0f, 0.0f, 0.1f).AddEvent(0.1f, "OnWinEnded");
    controller->AddState("Win", win);
    engine::AnimationClip spin("Spin", true);
    spin.AddRotation("", 0.0f, 360.0f, 0.0f, 0.1f).AddEvent(0.05f, "OnLap");
    controller->AddState("Spin", spin);
    controller->AddTransition("Idle", "Win").If("Win");
    controller->AddTransition("Win", "Idle").ExitTime(1.0f);
    // This rule must not restart Spin from Spin while Loop stays true. A restart every frame would
    // hold the clip near 0.02 s, and the event at 0.05 s would never fire.
    controller->AddAnyStateTransition("Spin").If("Loop");
    controller->AddTransition("Spin", "Idle").IfNot("Loop");

    root = GameObject::Create("Piece");
    log = root->AddComponent<EventLog>();
    animator = root->AddComponent<Animator>(controller);
    Frames(1);
    animator->SetTrigger("Win");
    // The clip covers frames 2 to 6, five steps of 0.02 s, and the sixth tick returns to Idle.
    Frames(6);  // the clip plays out, then exit time leads back to Idle
    EXPECT_EQ(log->lines, (std::vector<std::string>{"OnWinEnded@6"}));
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
    // Written once more when it left Win: the idle pose is the bound value.
    EXPECT_FLOAT_EQ(root->transform()->localScale.x, 1.0f);
    // Ten frames are 0.2 s, twice the length of the Win clip, so a trigger still set would have
    // logged a second event.
    Frames(10);
    EXPECT_EQ(log->lines.size(), 1u) << "the trigger was used up";

    // A looping state fires its event once per lap, and the bool keeps it there.
    log->lines.clear();
    animator->SetBool("Loop", true);
    Frames(15);  // 0.3 s: laps at 0.05, 0.15, 0.25
    EXPECT_EQ(log->lines.size(), 3u);
    EXPECT_TRUE(animator->IsAnimating());
    animator->SetBool("Loop", false);
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
    EXPECT_FALSE(animator->IsAnimating());
    EXPECT_FLOAT_EQ(root->transform()->localRotationZ, 0.0f);
}

TEST_F(AnimatorTest, PanelTriggerSlidesIntoItsLaidOutPlace) {
    root = GameObject::Create("Item");
    auto* rect = root->AddComponent<engine::RectTransform>();
    rect->SetAnchoredPosition({100.0f, 200.0f});
    group = root->AddComponent<engine::CanvasGroup>();
    animator = root->AddComponent<Animator>(AnimatorControllers::Panel());
    Frames(1);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    // Before being shown the panel rests 40 units below its laid-out y, 200 - 40 = 160, and stays
    // invisible. The offset is relative to the position set above, so x is unaffected.
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 160.0f);
    animator->SetTrigger("Show");
    Frames(20);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 200.0f);
    // Played out: the animator lets go, so layout code may move the panel.
    rect->SetAnchoredPosition({0.0f, 0.0f});
    // An animator that was still writing would pull y back to 200 within these frames.
    Frames(2);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 0.0f);
}

TEST_F(AnimatorTest, DeactivationPutsBackValuesAndForgetsTheStateAndParameters) {
    root = GameObject::Create("Bubble");
    group = root->AddComponent<engine::CanvasGroup>();
    animator = root->AddComponent<Animator>(AnimatorControllers::Bubble());
    Frames(1);
    animator->SetBool("Show", true);
    Frames(3);
    EXPECT_LT(root->transform()->localScale.x, 1.0f);
    EXPECT_LT(group->alpha, 1.0f);

    root->SetActive(false);  // scrolled out of view mid-appear
    // The values are checked with no tick in between, so the restore has to happen during
    // deactivation itself. Otherwise a bubble hidden midway would stay shrunken and half
    // transparent.
    EXPECT_FLOAT_EQ(root->transform()->localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    root->SetActive(true);
    EXPECT_FALSE(animator->GetBool("Show"));
    Frames(2);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
    EXPECT_FLOAT_EQ(root->transform()->localScale.x, 1.0f);

    // A copy starts from the default state with default parameters.
    animator->SetBool("Show", true);
    Frames(2);
    // The source has Show set and is partway through its clip here, so the copy's false bool and
    // Idle state show that running state is not cloned.
    auto* copy = engine::Instantiate(animator);
    Frames(1);
    EXPECT_FALSE(copy->GetBool("Show"));
    EXPECT_TRUE(copy->GetCurrentAnimatorStateInfo().IsName("Idle"));
}

// Both windows are asked to show while the time scale is zero. The 12 ticks give 0.24 s of
// unscaled time, enough to finish the 0.22 s clip, while the scaled animator enters Show but stays
// at its very start.
TEST_F(AnimatorTest, UnscaledAnimatorsRunWhileGameTimeIsFrozen) {
    MakeWindow();
    auto* other = GameObject::Create("Other");
    auto* otherCard = GameObject::Create("Window", other);
    otherCard->AddComponent<engine::CanvasGroup>();
    auto* unscaled = other->AddComponent<Animator>(AnimatorControllers::Window());
    unscaled->updateMode = Animator::UpdateMode::UnscaledTime;
    animator->SetBool("Show", true);
    unscaled->SetBool("Show", true);
    engine::Time::timeScale = 0.0f;
    Frames(12);
    // The time scale is static, so it is put back before the assertions.
    engine::Time::timeScale = 1.0f;
    EXPECT_TRUE(animator->IsAnimating());
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
    EXPECT_FALSE(unscaled->IsAnimating());
}

TEST_F(AnimatorTest, CrossFadeBlendsFromTheCurrentPose) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddBool("Big");
    engine::AnimationClip small("Small");
    // Equal start and end values with zero length make each clip a constant pose, 1 here and 3 for
    // the other, so the scale seen during the fade comes from the blend alone.
    small.AddScale("", 1.0f, 1.0f, 0.0f, 0.0f);
    engine::AnimationClip big("Big");
    big.AddScale("", 3.0f, 3.0f, 0.0f, 0.0f);
    controller->AddState("Small", small);
    controller->AddState("Big", big);
    controller->AddTransition("Small", "Big").If("Big").Duration(0.1f);
    root = GameObject::Create("Thing");
    animator = root->AddComponent<Animator>(controller);
    Frames(1);
    animator->SetBool("Big", true);
    Frames(3);  // 0.06 of 0.1 s
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo().IsName("Big"));
    // After 0.06 of 0.1 s the new pose weighs 0.6, giving 1 + (3 - 1) * 0.6 = 2.2.
    EXPECT_NEAR(root->transform()->localScale.x, 1.0f + 2.0f * 0.6f, 1e-4f);
    // Two more steps bring the fade to its full 0.1 s, which ends the transition and leaves the
    // target pose alone.
    Frames(2);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_FLOAT_EQ(root->transform()->localScale.x, 3.0f);
}

}  // namespace
