#include "fx/MoveObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace {

struct Recorder : game::IMoveObserver {
    game::MoveObject* mover = nullptr;
    std::vector<std::string> log;
    void OnMoveStarted() override { log.push_back("started"); }
    void OnMoveProgress(float p) override { log.push_back("progress " + std::to_string(p)); }
    void OnMoveCompleted() override {
        log.push_back(std::string("completed") + (mover->IsMoving() ? " while moving" : ""));
    }
    void OnMoveCanceled() override { log.push_back("canceled"); }
};

class MoveObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::ResetForTests();
        engine::GameObject* object = engine::GameObject::Create("Piece");
        rect = object->AddComponent<engine::RectTransform>();
        mover = object->AddComponent<game::MoveObject>();
        mover->Speed = 100.0f;
        recorder.mover = mover;
        Tick(0.1);  // the last frame's time is what the first step travels
    }
    void TearDown() override { engine::Runtime::ResetForTests(); }
    static void Tick(double seconds) { engine::Runtime::Instance().Tick(seconds); }

    engine::RectTransform* rect = nullptr;
    game::MoveObject* mover = nullptr;
    Recorder recorder;
};

TEST_F(MoveObjectTest, GlidesAtConstantSpeedAndEndsExactlyOnTarget) {
    mover->Move({30.0f, 40.0f}, &recorder);
    // One frame's travel (0.1 s at 100 units/s) of a 50-unit move, before Move returns.
    EXPECT_TRUE(mover->IsMoving());
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"started", "progress 0.200000"}));
    EXPECT_NEAR(rect->anchoredPosition().x, 6.0f, 1e-4f);
    Tick(0.1);  // the end-of-frame step of the frame Move was called in runs here
    Tick(0.1);
    EXPECT_NEAR(rect->anchoredPosition().y, 40.0f * 0.6f, 1e-3f) << "linear, no easing";
    for (int i = 0; i < 5; ++i) {
        Tick(0.1);
    }
    EXPECT_FALSE(mover->IsMoving());
    EXPECT_EQ(rect->anchoredPosition().x, 30.0f);
    EXPECT_EQ(rect->anchoredPosition().y, 40.0f);
    const std::vector<std::string> tail(recorder.log.end() - 3, recorder.log.end());
    EXPECT_EQ(tail,
              (std::vector<std::string>{"progress 1.000000", "progress 1.000000", "completed"}))
        << "progress 1 twice, then completion, with IsMoving already false";
    EXPECT_EQ(std::count(recorder.log.begin(), recorder.log.end(), "progress 1.000000"), 2);
}

TEST_F(MoveObjectTest, ZeroLengthMoveCompletesAtTheEndOfItsFrame) {
    rect->SetAnchoredPosition({5.0f, 5.0f});
    mover->Move({5.0f, 5.0f}, &recorder);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"started", "progress 1.000000"}));
    EXPECT_TRUE(mover->IsMoving());
    Tick(0.1);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"started", "progress 1.000000",
                                                      "progress 1.000000", "completed"}));
    EXPECT_FALSE(mover->IsMoving());
}

TEST_F(MoveObjectTest, WithoutObserverAndRedirectedMidway) {
    mover->Move({100.0f, 0.0f});
    Tick(0.1);
    mover->Move({0.0f, 0.0f}, &recorder);  // turns back from where it is now
    for (int i = 0; i < 10; ++i) {
        Tick(0.1);
    }
    EXPECT_EQ(rect->anchoredPosition().x, 0.0f);
    EXPECT_EQ(recorder.log.front(), "started");
    EXPECT_EQ(recorder.log.back(), "completed");
    EXPECT_EQ(std::count(recorder.log.begin(), recorder.log.end(), "completed"), 1);
}

TEST_F(MoveObjectTest, ObjectWithoutRectMovesItsWorldPositionFlat) {
    engine::GameObject* stone = engine::GameObject::Create("Stone");
    stone->transform()->localPosition = {0.0f, 0.0f, 7.0f};
    auto* move = stone->AddComponent<game::MoveObject>();
    move->Speed = 1000.0f;
    move->Move({10.0f, -10.0f});
    Tick(0.1);
    Tick(0.1);
    const engine::Vec3 at = stone->transform()->Position();
    EXPECT_EQ(at.x, 10.0f);
    EXPECT_EQ(at.y, -10.0f);
    EXPECT_EQ(at.z, 0.0f);
}

}  // namespace
