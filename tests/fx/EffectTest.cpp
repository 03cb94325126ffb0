#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CaseName.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/platform/Device.h"
#include "engine/ui/Announcer.h"
#include "engine/ui/RectTransform.h"
#include "fx/EffectProgressOnTime.h"
#include "fx/NegativeShakingEffect.h"
#include "fx/ShootUpEffect.h"

namespace {

// An effect on the base's one-second clock that writes down what it is told.
class ProbeEffect : public engine::ComponentOf<ProbeEffect, game::Effect> {
public:
    ProbeEffect() = default;
    ProbeEffect(const ProbeEffect&) = default;
    std::vector<float> progress;

protected:
    void DoProgress(float p) override { progress.push_back(p); }
};

class EffectTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Runtime::ResetForTests(); }
    void TearDown() override { engine::Runtime::ResetForTests(); }

    template <class T>
    T* Make(const char* name = "Effect") {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->AddComponent<engine::RectTransform>();
        return object->AddComponent<T>();
    }
    template <class T>
    void Record(T* effect) {
        effect->Subscribe(effect->OnStart, [this] { log.push_back("start"); });
        effect->Subscribe(effect->OnEnd, [this] { log.push_back("end"); });
    }
    static void Frames(const std::vector<double>& lengths) {
        for (double length : lengths) {
            engine::Runtime::Instance().Tick(length);
        }
    }
    static void Frames(int count, double length) { Frames(std::vector<double>(count, length)); }

    std::vector<std::string> log;
};

TEST_F(EffectTest, PlayWhileRunningChangesNothingAndEndObserverMayPlayAgain) {
    ProbeEffect* effect = Make<ProbeEffect>();
    Record(effect);
    effect->Play();
    Frames(1, 0.5);
    effect->Play();
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    EXPECT_EQ(effect->progress, std::vector<float>{0.5f}) << "a second Play does not restart";

    int replays = 0;
    effect->Subscribe(effect->OnEnd, [&] {
        if (replays++ == 0) {
            effect->Play();
        }
    });
    Frames(1, 0.5);
    // The new run's start arrives inside the end notification.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "end", "start"}));
    EXPECT_TRUE(effect->IsRunning());
    Frames(2, 0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "end", "start", "end"}));
    EXPECT_EQ(effect->progress, (std::vector<float>{0.5f, 1.0f, 0.5f, 1.0f}))
        << "the replay starts from the beginning";
}

struct FrameCase {
    const char* name;
    std::vector<double> frames;
};

class EffectLastFrameTest : public EffectTest, public ::testing::WithParamInterface<FrameCase> {};

// However long the frames, progress ends on exactly 1, once, before the end is told.
TEST_P(EffectLastFrameTest, DoProgressOneExactlyOnceBeforeEnd) {
    ProbeEffect* effect = Make<ProbeEffect>();
    effect->Subscribe(effect->OnEnd, [&] {
        log.push_back("end after " + std::to_string(effect->progress.size()));
    });
    effect->Play();
    Frames(GetParam().frames);
    Frames(3, 1.0);
    ASSERT_FALSE(effect->progress.empty());
    EXPECT_EQ(effect->progress.back(), 1.0f);
    EXPECT_EQ(std::count(effect->progress.begin(), effect->progress.end(), 1.0f), 1);
    EXPECT_EQ(log,
              std::vector<std::string>{"end after " + std::to_string(effect->progress.size())});
}

INSTANTIATE_TEST_SUITE_P(Frames, EffectLastFrameTest,
                         ::testing::Values(FrameCase{"OneHugeFrame", {7.0}},
                                           FrameCase{"At60Hz", std::vector<double>(61, 1.0 / 60)},
                                           FrameCase{"OvershootingLastFrame", {0.4, 0.4, 0.4}},
                                           FrameCase{"ExactlyOneSecond", {0.25, 0.25, 0.25, 0.25}}),
                         testing_names::ByName{});

TEST(EffectProgressOnTimeTest, ClampsAndStopsWhereItIsUntilTheNextStart) {
    game::EffectProgressOnTime progress(0.5f);
    EXPECT_FLOAT_EQ(progress.CalculateProgress(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(progress.CalculateProgress(-1.0f), 0.0f) << "never below the start";
    EXPECT_EQ(progress.CalculateProgress(3.0f), 1.0f);
    EXPECT_EQ(progress.TimePassed, 0.5f);
    progress.StartProgress();
    EXPECT_EQ(progress.TimePassed, 0.0f);

    EXPECT_FLOAT_EQ(progress.CalculateProgress(0.1f), 0.2f);
    progress.StopProgress();
    EXPECT_FLOAT_EQ(progress.CalculateProgress(0.3f), 0.2f) << "a stopped progress stays put";
    EXPECT_FLOAT_EQ(progress.CalculateProgress(1.0f), 0.2f);
    progress.StartProgress();
    EXPECT_FLOAT_EQ(progress.CalculateProgress(0.1f), 0.2f) << "a start runs it again, from 0";
}

class ShakeTest : public EffectTest, public ::testing::WithParamInterface<FrameCase> {};

// The panel swings from about 30 down to 10 units and is back on its place at the end.
TEST_P(ShakeTest, SwingsDecayAndEndWhereItStarted) {
    auto* shake = Make<game::NegativeShakingEffect>("Keyword");
    engine::RectTransform* rect = shake->GetComponent<engine::RectTransform>();
    rect->SetAnchoredPosition({40.0f, -300.0f});
    Frames(1, 0.02);  // the effect takes its start position when it starts
    Record(shake);
    shake->Play();
    float widestEarly = 0.0f;
    float widestLate = 0.0f;
    double elapsed = 0.0;
    for (double frame : GetParam().frames) {
        Frames({frame});
        elapsed += frame;
        const float swing = std::abs(rect->anchoredPosition().x - 40.0f);
        if (elapsed <= 0.1) {
            widestEarly = std::max(widestEarly, swing);
        } else if (elapsed >= 0.4 && elapsed < 0.5 - 1e-6) {
            widestLate = std::max(widestLate, swing);
        }
        EXPECT_LE(swing, 30.0f);
        EXPECT_EQ(rect->anchoredPosition().y, -300.0f) << "only x moves";
    }
    EXPECT_EQ(log, (std::vector<std::string>{"start", "end"}));
    EXPECT_NEAR(rect->anchoredPosition().x, 40.0f, 1e-3f);
    if (GetParam().frames.size() > 10) {
        EXPECT_GT(widestEarly, 25.0f) << "first swing near 30";
        EXPECT_LT(widestLate, 12.0f) << "last swing near 10";
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, ShakeTest,
                         ::testing::Values(FrameCase{"At60Hz", std::vector<double>(31, 1.0 / 60)},
                                           FrameCase{"At144Hz", std::vector<double>(73, 1.0 / 144)},
                                           FrameCase{"OneLongFrame", {2.0}}),
                         testing_names::ByName{});

// A player who asked for less motion: the effect still runs its course and reports its end, but
// the panel stays on its place.
TEST_F(EffectTest, WithLessMotionTheShakeKeepsStill) {
    auto* shake = Make<game::NegativeShakingEffect>("Keyword");
    engine::RectTransform* rect = shake->GetComponent<engine::RectTransform>();
    rect->SetAnchoredPosition({40.0f, -300.0f});
    Frames(1, 0.02);
    Record(shake);
    engine::Announcer::SetReducedMotion(true);
    shake->Play();
    for (int frame = 0; frame < 40; ++frame) {
        Frames({1.0 / 60});
        EXPECT_EQ(rect->anchoredPosition().x, 40.0f);
    }
    engine::Announcer::SetReducedMotion(false);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "end"}));
}

class ShootUpTest : public EffectTest {
protected:
    engine::RectTransform* Letter(const char* name, float scale = 1.0f) {
        engine::GameObject* object = engine::GameObject::Create(name);
        auto* rect = object->AddComponent<engine::RectTransform>();
        object->transform()->localScale = {scale, scale, scale};
        return rect;
    }
};

TEST_F(ShootUpTest, EmptyRowEndsInTheFirstFrame) {
    auto* pop = Make<game::ShootUpEffect>();
    Record(pop);
    pop->Play();
    Frames(1, 1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "end"}));
}

// Each object starts a Delay after the one before, swells and settles back on its own scale.
TEST_F(ShootUpTest, PopsObjectsInTurnAndSettlesThem) {
    engine::Device::SeedRandom(7);
    auto* pop = Make<game::ShootUpEffect>();
    Record(pop);
    std::vector<engine::RectTransform*> letters = {Letter("A"), Letter("B", 0.5f), Letter("C")};
    pop->Objects.value = letters;
    pop->Play();
    auto scale = [&](int i) { return letters[i]->transform()->localScale.x; };

    Frames(1, 0.05);
    EXPECT_GT(scale(0), 1.0f) << "the first starts in the first frame";
    EXPECT_EQ(scale(1), 0.5f);
    Frames(1, 0.05);
    EXPECT_GT(scale(1), 0.5f) << "the second starts 0.1 s later";
    EXPECT_EQ(scale(2), 1.0f);
    for (const auto& launch : pop->ObjectsParameters.value) {
        EXPECT_GE(launch.Speed + 2.5f * 0.1f, 1.0f - 1e-4f);
    }
    float highest = 0.0f;
    for (int i = 0; i < 300 && pop->IsRunning(); ++i) {
        Frames(1, 1.0 / 60);
        highest = std::max(highest, scale(2));
    }
    EXPECT_EQ(log, (std::vector<std::string>{"start", "end"}));
    EXPECT_GT(highest, 1.15f);
    EXPECT_LT(highest, 1.8f);
    EXPECT_EQ(scale(0), 1.0f);
    EXPECT_EQ(scale(1), 0.5f);
    EXPECT_EQ(scale(2), 1.0f);
    EXPECT_EQ(letters[1]->transform()->localScale.y, 0.5f);
}

}  // namespace
