#include <gtest/gtest.h>

#include "engine/core/CoreTestSupport.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"

using engine::Color;
using engine::Input;
using engine::Key;
using engine::TouchPhase;

class InputTest : public coretest::EngineTest {};

TEST_F(InputTest, EdgesLastOneFrameAndHeldStateStays) {
    // Press and release in one frame set both edges while the held state ends false, so code that
    // polls once per frame still sees the click.
    Input::FeedMouseButton(0, true);
    Input::FeedMouseButton(0, false);  // a click shorter than a frame
    Input::FeedKey(Key::Escape, true);
    Input::FeedKey(Key::Escape, true);  // key repeat
    Input::FeedText("ё");
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_EQ(Input::textInput(), "ё");
    Tick();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    EXPECT_TRUE(Input::textInput().empty());
    Input::FeedKey(Key::Escape, false);
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
}

// Counts key and button edges as Update and FixedUpdate readers see them.
class EdgeCounter : public engine::ComponentOf<EdgeCounter> {
public:
    int fixedKeyUps = 0, fixedKeyDowns = 0, fixedClicks = 0, frameKeyUps = 0;

protected:
    void FixedUpdate() override {
        fixedKeyUps += Input::GetKeyUp(Key::Escape);
        fixedKeyDowns += Input::GetKeyDown(Key::Escape);
        fixedClicks += Input::GetMouseButtonUp(0);
    }
    void Update() override { frameKeyUps += Input::GetKeyUp(Key::Escape); }
};

TEST_F(InputTest, FixedStepReadersSeeEveryEdgeOnceAtAnyFrameRate) {
    for (const double hz : {30.0, 50.0, 60.0, 144.0, 240.0}) {
        engine::Runtime::ResetForTests();
        auto* counter = engine::GameObject::Create("Counter")->AddComponent<EdgeCounter>();
        Tick(1.0 / hz);  // started
        // A quick tap: down for one frame, up in the next, then a fixed step's worth of frames
        // before the next tap (nobody taps fifty times a second).
        const int framesBetween = static_cast<int>(hz * 0.02) + 1;
        constexpr int kPresses = 50;
        for (int i = 0; i < kPresses; ++i) {
            Input::FeedKey(Key::Escape, true);
            Input::FeedMouseButton(0, true);
            Tick(1.0 / hz);
            Input::FeedKey(Key::Escape, false);
            Input::FeedMouseButton(0, false);
            for (int f = 0; f < framesBetween; ++f) Tick(1.0 / hz);
        }
        EXPECT_EQ(counter->fixedKeyUps, kPresses) << hz << " Hz";
        EXPECT_EQ(counter->fixedKeyDowns, kPresses) << hz << " Hz";
        EXPECT_EQ(counter->fixedClicks, kPresses) << hz << " Hz";
        EXPECT_EQ(counter->frameKeyUps, kPresses) << hz << " Hz";
    }
}

TEST_F(InputTest, TouchGoesThroughItsPhases) {
    Input::FeedTouch(7, TouchPhase::Began, {10, 10});
    // Events are matched by id 7, so this updates the existing touch and the count stays 1.
    Input::FeedTouch(7, TouchPhase::Moved, {12, 10});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began) << "still Began in its first frame";
    Tick();
    // A touch with no new event since the last Tick falls back to Stationary.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::FeedTouch(7, TouchPhase::Moved, {20, 15});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta starts from the last fed position, {12, 10}: 20 - 12 = 8 and 15 - 10 = 5.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (engine::Vec2{8, 5}));
    Tick();
    // An ended touch stays readable for the rest of this frame and leaves the list at the next
    // Tick.
    Input::FeedTouch(7, TouchPhase::Ended, {20, 15});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Tick();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, AFingerUpWithinItsFirstFrameReportsBeganThenItsEnd) {
    for (TouchPhase end : {TouchPhase::Ended, TouchPhase::Canceled}) {
        Input::FeedTouch(3, TouchPhase::Began, {5, 5});
        Input::FeedTouch(3, end, {6, 5});
        Input::FeedTouch(3, TouchPhase::Moved, {40, 40});  // after the lift: not this finger's
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
        Tick();
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).phase, end);
        EXPECT_EQ(Input::GetTouch(0).position, (engine::Vec2{6, 5}));
        Tick();
        EXPECT_EQ(Input::touchCount(), 0);
    }
}

TEST(MathTest, ColorFromHex) {
    struct Case {
        const char* text;
        std::optional<Color> expected;
    };
    // Six digits imply alpha 1, eight carry it last (0x80 is 128 of 255), and the leading # is
    // optional.
    const Case cases[] = {
        {"#FF0000", Color{1, 0, 0, 1}},   {"00ff0080", Color{0, 1, 0, 128 / 255.0f}},
        {"#000000FF", Color{0, 0, 0, 1}}, {"#FFF", std::nullopt},
        {"#GG0000", std::nullopt},        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Color::ParseHex(c.text), c.expected) << c.text;
    }
    EXPECT_EQ(Color::FromHex("nonsense"), (Color{1, 0, 1, 1})) << "bad colours show as magenta";
    EXPECT_EQ(Color::FromHex("#1A2B3C4D").ToHex(), "#1A2B3C4D");
}

TEST(MathTest, RectContainsItsMinEdgesButNotItsMaxEdges) {
    const engine::Rect r{10, 20, 30, 40};
    // The last two numbers are sizes, so the far edges lie at 10 + 30 = 40 and 20 + 40 = 60.
    EXPECT_TRUE(r.Contains({10, 20}));
    EXPECT_TRUE(r.Contains({39.9f, 59.9f}));
    EXPECT_FALSE(r.Contains({40, 30}));
    EXPECT_FALSE(r.Contains({20, 60}));
    EXPECT_EQ(r.xMax(), 40);
    EXPECT_EQ(r.yMax(), 60);
    EXPECT_FLOAT_EQ(engine::Lerp(0.0f, 10.0f, 2.0f), 10.0f) << "Lerp clamps";
}
