#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaseName.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Device.h"
#include "fx/DragRecognizer.h"
#include "fx/SwipeRecognizer.h"
#include "fx/TapRecognizer.h"

namespace {

const char* Name(game::GestureState state) {
    switch (state) {
        case game::GestureState::Begin:
            return "Begin";
        case game::GestureState::InProgress:
            return "InProgress";
        case game::GestureState::End:
            return "End";
        case game::GestureState::Fail:
            return "Fail";
    }
    return "?";
}

// One pointer gesture as frames of the real input: press at the first point, hold through the
// middle ones, release at the last.
class GestureTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::ResetForTests();
        engine::Device::SetEditor(true);  // the mouse
    }
    void TearDown() override {
        engine::Device::SetEditor(false);
        engine::Runtime::ResetForTests();
    }
    void Play(game::GestureRecognizer& recognizer, const std::vector<engine::Vec2>& points) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            engine::Input::FeedMousePosition(points[i]);
            if (i == 0) {
                engine::Input::FeedMouseButton(0, true);
            } else if (i + 1 == points.size()) {
                engine::Input::FeedMouseButton(0, false);
            }
            recognizer.Update();
            engine::Runtime::Instance().Tick(1.0 / 60);
        }
    }
    std::vector<std::string> log;
};

TEST_F(GestureTest, DragBelowThresholdFailsWithoutProgress) {
    game::DragRecognizer drag;
    auto keep = drag.OnDragGesture.Subscribe([&](game::GestureState s, engine::Vec2 d) {
        log.push_back(std::string(Name(s)) + " " + std::to_string(int(d.x)));
    });
    Play(drag, {{100, 100}, {110, 100}, {125, 100}, {125, 100}});
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "Begin 0");
    EXPECT_EQ(log[1].substr(0, 4), "Fail") << "25 pixels is not past the threshold";
    log.clear();
    // Past 25 pixels: the first delta is that frame's movement, not the distance from the press.
    Play(drag, {{100, 100}, {120, 100}, {130, 100}, {140, 100}, {140, 100}});
    EXPECT_EQ(log,
              (std::vector<std::string>{"Begin 0", "InProgress 10", "InProgress 10", "End 10"}));
    EXPECT_EQ(drag.ReleasePos().x, 140.0f);
}

struct SwipeCase {
    const char* name;
    float lastX;  // where the last pressing frame was, from a press at 0
    const char* ends;
};

class SwipeTest : public GestureTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeTest, EndsByTheLastPressingFrame) {
    game::SwipeRecognizer swipe;
    auto keep = swipe.OnSwipeGesture.Subscribe(
        [&](game::GestureState s, engine::Vec2, engine::Vec2) { log.push_back(Name(s)); });
    Play(swipe, {{0, 0}, {80, 0}, {GetParam().lastX, 0}, {GetParam().lastX, 0}});
    EXPECT_EQ(log.front(), "Begin");
    EXPECT_EQ(log[1], "InProgress") << "80 pixels passed the threshold";
    EXPECT_EQ(log.back(), GetParam().ends);
}

INSTANTIATE_TEST_SUITE_P(Cases, SwipeTest,
                         ::testing::Values(SwipeCase{"BackUnderThreshold", 40.0f, "Fail"},
                                           SwipeCase{"ExactlyAtThreshold", 50.0f, "End"},
                                           SwipeCase{"Beyond", 120.0f, "End"}),
                         testing_names::ByName{});

TEST_F(GestureTest, ShortTapAfterLongSwipeFails) {
    game::SwipeRecognizer swipe;
    std::vector<float> swipes;
    auto keep =
        swipe.OnSwipeGesture.Subscribe([&](game::GestureState s, engine::Vec2 d, engine::Vec2) {
            log.push_back(Name(s));
            swipes.push_back(d.x);
        });
    Play(swipe, {{0, 0}, {200, 0}, {200, 0}});
    log.clear();
    swipes.clear();
    Play(swipe, {{0, 0}, {0, 0}});
    EXPECT_EQ(log, (std::vector<std::string>{"Begin", "Fail"}));
    EXPECT_EQ(swipes.back(), 0.0f);
}

struct TapCase {
    const char* name;
    float distance;
    const char* ends;
};

class TapTest : public GestureTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapTest, FailsBeyondTenPixels) {
    game::TapRecognizer tap;
    auto keep = tap.OnTapGesture.Subscribe(
        [&](game::GestureState s, engine::Vec2) { log.push_back(Name(s)); });
    Play(tap, {{300, 300}, {300, 300}, {300 + GetParam().distance, 300}});
    EXPECT_EQ(log, (std::vector<std::string>{"Begin", GetParam().ends}));
}

INSTANTIATE_TEST_SUITE_P(Cases, TapTest,
                         ::testing::Values(TapCase{"Still", 0.0f, "End"},
                                           TapCase{"ExactlyTen", 10.0f, "End"},
                                           TapCase{"TenAndAHalf", 10.5f, "Fail"}),
                         testing_names::ByName{});

TEST_F(GestureTest, DisabledOrTouchlessRecognizerIsSilent) {
    game::TapRecognizer tap;
    auto keep = tap.OnTapGesture.Subscribe(
        [&](game::GestureState s, engine::Vec2) { log.push_back(Name(s)); });
    tap.IsEnabled = false;
    Play(tap, {{0, 0}, {0, 0}});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(tap.InputType(), game::GestureInputType::Unknown);

    engine::Device::SetEditor(false);
    game::DragRecognizer drag;
    auto keepDrag = drag.OnDragGesture.Subscribe(
        [&](game::GestureState s, engine::Vec2) { log.push_back(Name(s)); });
    Play(drag, {{0, 0}, {100, 0}, {100, 0}});  // the mouse is not read on a phone
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(drag.InputType(), game::GestureInputType::Touch);
}

}  // namespace
