#include "ui/ImageFader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaseName.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"

namespace {

class ImageFaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::ResetForTests();
        engine::GameObject* object = engine::GameObject::Create("BlackScreen");
        image = object->AddComponent<engine::Image>();
        // Alpha starts at 0.5, which is neither end of a fade, so a test can tell an untouched
        // image from a finished one.
        image->color = engine::Color{0.1f, 0.2f, 0.3f, 0.5f};
        fader = object->AddComponent<game::ImageFader>();
        // The subscriptions are held in a member so that they last as long as the fixture does.
        keep.push_back(fader->OnFadedIn.Subscribe([this] { log.push_back("in"); }));
        keep.push_back(fader->OnFadedOut.Subscribe([this] { log.push_back("out"); }));
    }
    void TearDown() override { engine::Runtime::ResetForTests(); }

    // Takes the length of each frame, so a test can overshoot the end of a fade on purpose.
    static void Frames(const std::vector<double>& lengths) {
        for (double length : lengths) {
            engine::Runtime::Instance().Tick(length);
        }
    }

    engine::Image* image = nullptr;
    game::ImageFader* fader = nullptr;
    std::vector<std::string> log;
    std::vector<engine::Subscription> keep;
};

struct FadeCase {
    const char* name;
    bool in;
    std::vector<double> frames;
    float alpha;
};

class ImageFaderFadeTest : public ImageFaderTest, public ::testing::WithParamInterface<FadeCase> {};

// However long the last frame, a fade lands exactly on its end alpha and reports once.
TEST_P(ImageFaderFadeTest, EndsExactlyWithOneNotification) {
    const FadeCase& c = GetParam();
    c.in ? fader->FadeIn(1.0f) : fader->FadeOut(1.0f);
    Frames(c.frames);
    EXPECT_FLOAT_EQ(image->color.a, c.alpha);
    EXPECT_EQ(log, std::vector<std::string>{c.in ? "in" : "out"});
    EXPECT_FLOAT_EQ(image->color.r, 0.1f) << "only the alpha changes";
    // Another second of frames after the end would expose a repeated notification or a fade that
    // goes on running.
    Frames({0.5, 0.5});
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FALSE(fader->IsFading());
}

INSTANTIATE_TEST_SUITE_P(
    Fades, ImageFaderFadeTest,
    ::testing::Values(FadeCase{"InOvershooting", true, {0.3, 0.3, 0.3, 0.3}, 1.0f},
                      FadeCase{"OutOvershooting", false, {0.3, 0.3, 0.3, 0.3}, 0.0f},
                      FadeCase{"InOneLongFrame", true, {0.1, 5.0}, 1.0f},
                      FadeCase{"OutExactly", false, {0.25, 0.25, 0.25, 0.25}, 0.0f}),
    testing_names::ByName());

TEST_F(ImageFaderTest, AlphaFollowsTheElapsedFractionFromTheFirstFrame) {
    // Alpha is the elapsed part of the time, not a blend from the current value: 0.25 s of 1 s
    // gives 0.25 although the image stood at 0.5. The fade out then jumps from 0.25 to 0.75.
    fader->FadeIn(1.0f);
    Frames({0.25});
    EXPECT_NEAR(image->color.a, 0.25f, 1e-4f) << "the start alpha is not set by FadeIn";
    fader->FadeOut(1.0f);
    Frames({0.25});
    EXPECT_NEAR(image->color.a, 0.75f, 1e-4f);
}

TEST_F(ImageFaderTest, ZeroOrNegativeTimeLeavesTheFaderIdle) {
    for (float time : {0.0f, -1.0f}) {
        fader->FadeIn(time);
        Frames({0.1, 0.1});
        fader->FadeOut(time);
        Frames({0.1});
    }
    // Still the alpha from the setup: such a fade does not even jump to its end value, and nobody
    // is notified.
    EXPECT_FLOAT_EQ(image->color.a, 0.5f);
    EXPECT_TRUE(log.empty());
}

TEST_F(ImageFaderTest, ARestartInTheOtherDirectionReportsOnlyThatOne) {
    fader->FadeIn(1.0f);
    Frames({0.5});
    fader->FadeOut(1.0f);
    // The frames now add up to 1.7 s, so the abandoned fade in would have reported by this point
    // had it still been running.
    Frames({0.6, 0.6});
    EXPECT_EQ(log, std::vector<std::string>{"out"});
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
}

// The second fade shows that observers stay subscribed after a notification and keep their order.
TEST_F(ImageFaderTest, ObserversAreToldInJoinOrderOnEveryFade) {
    std::vector<int> order;
    engine::Subscription first = fader->OnFadedIn.Subscribe([&] { order.push_back(1); });
    engine::Subscription second = fader->OnFadedIn.Subscribe([&] { order.push_back(2); });
    fader->FadeIn(0.1f);
    Frames({0.2});
    fader->FadeIn(0.1f);
    Frames({0.2});
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 2}));
}

}  // namespace
