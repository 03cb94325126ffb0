/*
 * Drives a small scene through the scripted player and checks that its clicks, drags, key presses
 * and time steps reach the components as real input would. The fixture registers a "Controls"
 * scene whose builder runs on loading, so options such as `covered` must be set beforehand. Tests
 * then find objects by path, act through the player and read the result from the components
 * themselves. Failed actions return false, and the reason can be read from lastError.
 */
#include <gtest/gtest.h>

#include "engine/core/CoreTestSupport.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/testing/ScriptedPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace {

using engine::GameObject;
using engine::RectTransform;

// Adds the RectTransform first and returns the object, so that callers can chain their own
// components onto it.
GameObject* Node(GameObject* parent, const char* name, engine::Vec2 position, engine::Vec2 size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rect = go->AddComponent<RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return go;
}

// Counts Escape presses as the game's back-key handlers see them.
class BackKey : public engine::ComponentOf<BackKey> {
public:
    int presses = 0;

protected:
    // GetKeyDown reports only the frame in which the key goes down, so a key held over several
    // frames still adds one.
    void Update() override { presses += engine::Input::GetKeyDown(engine::Key::Escape) ? 1 : 0; }
};

// A canvas with a button, a slider and, optionally, a panel covering the button.
class ScriptedPlayerTest : public coretest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::EventSystem::Reset();
        // The builder reads `covered` through `this` each time the scene is loaded, not when it is
        // registered here.
        engine::SceneManager::Register("Controls", [this] {
            GameObject* canvas = GameObject::Create("Canvas");
            canvas->AddComponent<RectTransform>();
            canvas->AddComponent<engine::Canvas>();
            canvas->AddComponent<BackKey>();
            GameObject* button = Node(canvas, "Button", {0, 300}, {300, 80});
            button->AddComponent<engine::Image>();
            button->AddComponent<engine::Button>();
            // The label lies inside the button, which lets the test ask for the button's text by
            // the button's own path.
            GameObject* label = Node(button, "Label", {}, {300, 80});
            label->AddComponent<engine::Text>()->text = "Press me";

            GameObject* slider = Node(canvas, "Slider", {0, 0}, {400, 40});
            slider->AddComponent<engine::Image>();
            GameObject* area = Node(slider, "Handle Slide Area", {}, {400, 40});
            area->GetComponent<RectTransform>()->Stretch();
            Node(area, "Handle", {}, {40, 40})->AddComponent<engine::Image>();
            // Added once the slide area and the handle exist; the scene does not pass either of
            // them to the slider explicitly.
            slider->AddComponent<engine::Slider>();

            if (covered) {
                // Created last, so it lies in front of its siblings. Its colour is fully
                // transparent, yet it must still catch the pointer, like an invisible panel left
                // open over a screen.
                GameObject* blocker = Node(canvas, "BlockingPanel", {}, {720, 1280});
                blocker->AddComponent<engine::Image>()->color = engine::Color::Clear();
            }
        });
    }

    bool covered = false;
};

TEST_F(ScriptedPlayerTest, ClicksReachTheButtonThroughTheEventSystem) {
    engine::ScriptedPlayer player;
    ASSERT_TRUE(player.LoadScene("Controls"));
    auto* button = player.Find("Canvas/Button")->GetComponent<engine::Button>();
    int clicks = 0;
    auto subscription = button->onClick.Subscribe([&] { ++clicks; });

    EXPECT_TRUE(player.Click("Canvas/Button")) << player.lastError();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(player.TextOf("Canvas/Button"), "Press me");

    EXPECT_FALSE(player.Click("Canvas/Nothing"));
    EXPECT_NE(player.lastError().find("Canvas/Nothing"), std::string::npos);
    // The object still exists but is inactive, so finding it by path must not be enough to click
    // it.
    player.Find("Canvas/Button")->SetActive(false);
    EXPECT_FALSE(player.Click("Canvas/Button"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScriptedPlayerTest, ACoveredButtonIsReportedAndNotClicked) {
    covered = true;
    engine::ScriptedPlayer player;
    ASSERT_TRUE(player.LoadScene("Controls"));
    int clicks = 0;
    auto subscription =
        player.Find("Canvas/Button")->GetComponent<engine::Button>()->onClick.Subscribe([&] {
            ++clicks;
        });
    EXPECT_FALSE(player.Click("Canvas/Button"));
    // The error has to name the object in the way, not just the target, so that a failing script
    // can be understood.
    EXPECT_NE(player.lastError().find("BlockingPanel"), std::string::npos) << player.lastError();
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScriptedPlayerTest, DraggingTheSliderMovesItsValueWithThePointer) {
    engine::ScriptedPlayer player;
    ASSERT_TRUE(player.LoadScene("Controls"));
    auto* slider = player.Find("Canvas/Slider")->GetComponent<engine::Slider>();
    engine::Vec2 centre;
    ASSERT_TRUE(player.CenterOf("Canvas/Slider", centre));
    // From the left end to three quarters of the way.
    player.Drag(centre + engine::Vec2{-200.0f, 0.0f}, centre + engine::Vec2{100.0f, 0.0f}, 8);
    // The slider is 400 wide, so the pointer ends at (100 + 200) / 400 = 0.75 of the way. The
    // tolerance of 0.02 equals 8 units of travel.
    EXPECT_NEAR(slider->value(), 0.75f, 0.02f);
    // Moving 400 units left from any point on the slider ends at or beyond its left end, so the
    // value must clamp to exactly 0.
    ASSERT_TRUE(player.DragObject("Canvas/Slider", {-400.0f, 0.0f}, 4));
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
}

TEST_F(ScriptedPlayerTest, KeysAndTimeGoThroughTheFrameLoop) {
    engine::ScriptedPlayer player;
    ASSERT_TRUE(player.LoadScene("Controls"));
    auto* back = player.Find("Canvas")->GetComponent<BackKey>();
    player.PressKey(engine::Key::Escape);
    // Exactly one: the press must be seen by Update, and must not repeat if more frames run before
    // release.
    EXPECT_EQ(back->presses, 1);

    const int before = engine::Time::frameCount();
    const double start = engine::Time::time();
    player.Advance(1.01);
    // With steps of 0.02 s, 50 frames cover 1.00 s, and the remaining 0.01 s takes a shorter 51st
    // frame.
    EXPECT_EQ(engine::Time::frameCount() - before, 51);  // 50 whole frames and a short one
    EXPECT_NEAR(engine::Time::time() - start, 1.01, 1e-9);
    EXPECT_FALSE(player.LoadScene("NoSuchScene"));
}

}  // namespace
