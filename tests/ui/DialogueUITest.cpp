#include "ui/DialogueUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/DialogueAnimator.h"

namespace {

using Result = game::DialogueUI::DialogueResult;

// The yes/no window as the scenes build it: parts by path, the window animation on the root.
class DialogueUITest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::ResetForTests();
        root = engine::GameObject::Create("YesNoDialogueUI");
        // The root stays inactive until its parts and components have been added, and is activated
        // as the last step of the setup.
        root->SetActive(false);
        root->AddComponent<engine::RectTransform>();
        auto Part = [](engine::GameObject* parent, const char* name) {
            engine::GameObject* part = engine::GameObject::Create(name, parent);
            part->AddComponent<engine::RectTransform>();
            return part;
        };
        engine::GameObject* window = Part(root, "Window");
        window->AddComponent<engine::CanvasGroup>();
        Part(window, "Message")->AddComponent<engine::Text>();
        Part(window, "Header")->AddComponent<engine::Text>();
        engine::GameObject* buttons = Part(window, "Buttons");
        // These names form the paths that the tests look up, such as "Window/Buttons/Confirm".
        for (const char* name : {"Confirm", "Reject", "Close"}) {
            Part(buttons, name);
        }
        Part(root, "BlockingPanel");
        root->AddComponent<engine::Animator>(engine::AnimatorControllers::Window());
        root->AddComponent<game::DialogueAnimator>();
        dialogue = root->AddComponent<game::DialogueUI>();
        root->SetActive(true);
    }
    void TearDown() override { engine::Runtime::ResetForTests(); }

    static void Run(double seconds) {
        // The small margin keeps rounding from adding a frame: 0.06 s gives three steps of 0.02 s.
        for (double t = 0; t < seconds - 1e-9; t += 0.02) {
            engine::Runtime::Instance().Tick(0.02);
        }
    }
    bool Active(const char* path) const { return root->Find(path)->activeSelf(); }
    std::string TextAt(const char* path) const {
        return root->Find(path)->GetComponent<engine::Text>()->text;
    }

    engine::GameObject* root = nullptr;
    game::DialogueUI* dialogue = nullptr;
};

TEST_F(DialogueUITest, TheCallbackComesOnceAfterTheWindowHasClosed) {
    EXPECT_FALSE(Active("BlockingPanel"));
    std::vector<Result> results;
    bool shownDuringCallback = true;
    bool blockerDuringCallback = true;
    dialogue->ShowYesNo("Leave the chat?", "Exit", [&](Result r) {
        results.push_back(r);
        shownDuringCallback = dialogue->IsShown.value;
        blockerDuringCallback = Active("BlockingPanel");
    });
    EXPECT_TRUE(dialogue->IsShown.value);
    EXPECT_TRUE(Active("BlockingPanel"));
    EXPECT_TRUE(Active("Window/Buttons/Confirm"));
    EXPECT_TRUE(Active("Window/Buttons/Reject"));
    EXPECT_FALSE(Active("Window/Buttons/Close"));
    EXPECT_EQ(TextAt("Window/Message"), "Leave the chat?");
    EXPECT_EQ(TextAt("Window/Header"), "Exit");
    Run(0.4);
    EXPECT_TRUE(results.empty()) << "the end of the show animation closes nothing";

    dialogue->Yes();
    Run(0.06);
    EXPECT_TRUE(dialogue->IsShown.value) << "shown until the hide animation has ended";
    EXPECT_TRUE(results.empty());
    Run(0.4);
    EXPECT_EQ(results, std::vector<Result>{Result::Yes});
    EXPECT_FALSE(shownDuringCallback);
    EXPECT_FALSE(blockerDuringCallback);
}

// A quick player (or a scene test) can press a button in the frame the window opens, before it
// has begun to swing in: it still closes and answers, and the next one opens as usual.
TEST_F(DialogueUITest, AWindowAnsweredInTheFrameItOpensStillCloses) {
    for (const Result answer : {Result::Yes, Result::No, Result::Cancel}) {
        std::vector<Result> results;
        dialogue->ShowYesNo("Leave?", "Exit", [&](Result r) { results.push_back(r); });
        dialogue->CloseDialogue(answer);
        Run(0.5);
        EXPECT_EQ(results, std::vector<Result>{answer}) << static_cast<int>(answer);
        EXPECT_FALSE(dialogue->IsShown.value);
        EXPECT_FALSE(Active("BlockingPanel"));
        EXPECT_FALSE(Active("Window")) << "the card is hidden, not left on screen";
    }
    std::vector<Result> results;
    dialogue->ShowMessage("Saved.", "Save", [&](Result r) { results.push_back(r); });
    Run(0.4);
    EXPECT_TRUE(Active("Window"));
    dialogue->CloseDialogue(Result::Ok);
    Run(0.4);
    EXPECT_EQ(results, std::vector<Result>{Result::Ok});
}

TEST_F(DialogueUITest, ACallbackThatOpensTheWindowAgainGetsAFreshOne) {
    std::vector<std::string> calls;
    dialogue->ShowYesNo("Skip the wait?", "Wait", [&](Result r) {
        calls.push_back("first " + std::to_string(static_cast<int>(r)));
        dialogue->ShowMessage("Skipped.", "Wait", [&](Result again) {
            calls.push_back("second " + std::to_string(static_cast<int>(again)));
        });
    });
    Run(0.3);
    dialogue->No();
    Run(0.3);
    ASSERT_EQ(calls, std::vector<std::string>{"first 2"});
    EXPECT_TRUE(dialogue->IsShown.value);
    EXPECT_EQ(dialogue->GetResult(), Result::None);
    EXPECT_TRUE(Active("BlockingPanel"));
    EXPECT_TRUE(Active("Window/Buttons/Close"));
    EXPECT_FALSE(Active("Window/Buttons/Confirm"));
    Run(0.3);
    dialogue->CloseDialogue(Result::Ok);
    Run(0.3);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "second 4"}));
}

TEST_F(DialogueUITest, ShowingAgainWhileOpenReplacesTextAndCallback) {
    std::vector<std::string> calls;
    dialogue->ShowYesNo("one", "A", [&](Result) { calls.push_back("old"); });
    // The second call comes 0.1 s after the first, with no answer given in between.
    Run(0.1);
    dialogue->ShowYesNo("two", "B", [&](Result) { calls.push_back("new"); });
    Run(0.3);
    dialogue->Yes();
    Run(0.3);
    // The replaced callback is dropped without a call, not even one that reports a cancel.
    EXPECT_EQ(calls, std::vector<std::string>{"new"});
    EXPECT_EQ(TextAt("Window/Message"), "two");
}

TEST_F(DialogueUITest, AHeldBackKeyCancelsOnlyOnceTheShowAnimationHasEnded) {
    std::vector<Result> results;
    engine::Input::FeedKey(engine::Key::Escape, true);
    dialogue->ShowYesNo("Leave?", "Exit", [&](Result r) { results.push_back(r); });
    Run(0.1);
    EXPECT_EQ(dialogue->GetResult(), Result::None) << "ignored while animating in";
    Run(0.6);
    engine::Input::FeedKey(engine::Key::Escape, false);
    EXPECT_EQ(results, std::vector<Result>{Result::Cancel});
    EXPECT_FALSE(dialogue->IsShown.value);
}

}  // namespace
