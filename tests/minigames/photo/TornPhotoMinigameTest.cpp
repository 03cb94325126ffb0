// The torn photo's own rules on the real panel: when a piece snaps, how long its flash and the
// whole photograph's flash last, and that only a piece's visible pixels take the finger.

#include "minigames/photo/TornPhotoMinigame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ProcessState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/sdl/SdlHeadless.h"
#include "engine/testing/ScriptedPlayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "minigames/photo/TornPhotoPart.h"
#include "scenes/PhotoPanel.h"
#include "scenes/SceneKit.h"
#include "scenes/Theme.h"

namespace {

using engine::Vec2;
using game::TornPhotoPart;

const std::filesystem::path SOURCE = CHATQUEST_SOURCE_DIR;

class TornPhotoMinigameTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetProcessState();
        // The real pieces' pixels: the hit test reads them.
        engine::sdl::InstallHeadlessServices(SOURCE / "assets" / "fonts");
        savedAssets = engine::Files::AssetsDir();
        engine::Files::SetAssetsDir(SOURCE / "assets");
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* quest = game::scenekit::Fill(game::scenekit::Node(canvas, "Quest"));
        engine::GameObject* panel =
            game::scenekit::MakePhotoPanel(quest, nullptr, game::Theme::AccentMain);
        photo = panel->GetComponent<game::TornPhotoMinigame>();
        player.Frames(1);
    }
    void TearDown() override {
        testsupport::ResetProcessState();
        engine::Files::SetAssetsDir(savedAssets);
    }

    void Start(unsigned seed = 1) {
        engine::Device::Random().seed(seed);
        photo->StartMinigame("It's the Zarya", "Put it together.", 40);
        player.Frames(1);
    }
    static engine::RectTransform* Panel(TornPhotoPart* part) {
        return part->GetComponent<engine::RectTransform>()->parentRect();
    }
    // Canvas point of a point in the parts panel.
    static Vec2 World(TornPhotoPart* part, Vec2 local) { return Panel(part)->LocalToWorld(local); }
    // Presses the piece at `grip` (canvas), moves the finger by `by` in `steps` and lets go: the
    // piece moves by exactly `by` unless it snaps.
    void DragPiece(Vec2 grip, Vec2 by, int steps = 10) {
        player.PressAt(grip);
        for (int i = 1; i <= steps; ++i) {
            player.PressAt(grip + by * (static_cast<float>(i) / static_cast<float>(steps)));
        }
        player.Release();
    }
    // A point of the piece that nothing else covers.
    bool Grip(TornPhotoPart* part, Vec2& at) {
        const engine::Rect r = part->GetComponent<engine::RectTransform>()->WorldRect();
        for (int i = 0; i <= 16; ++i) {
            for (int j = 0; j <= 16; ++j) {
                at = {r.x + r.width * (0.5f + static_cast<float>(i % 2 ? i : -i) / 36.0f),
                      r.y + r.height * (0.5f + static_cast<float>(j % 2 ? j : -j) / 36.0f)};
                const engine::Graphic* hit = engine::EventSystem::Raycast(at);
                if (hit && hit->gameObject() == part->gameObject()) {
                    return true;
                }
            }
        }
        return false;
    }
    // Lays the piece down `off` from its place, then picks it up on top of the others.
    void PutNear(TornPhotoPart* part, Vec2 off) {
        part->SetPosition(part->ProperPlacePosition() + off);
        part->MoveToForeground();
        player.Frames(1);
    }

    game::TornPhotoMinigame* photo = nullptr;
    std::filesystem::path savedAssets;
    engine::ScriptedPlayer player;
};

TEST_F(TornPhotoMinigameTest, StartScattersEveryPieceInsideThePanel) {
    Start();
    ASSERT_EQ(photo->Photos().size(), 12u);
    int moved = 0;
    for (TornPhotoPart* part : photo->Photos()) {
        EXPECT_FALSE(part->IsOnProperPlace());
        const engine::Rect piece = part->GetComponent<engine::RectTransform>()->WorldRect();
        const engine::Rect panel = Panel(part)->WorldRect();
        EXPECT_GE(piece.xMin(), panel.xMin() - 0.01f);
        EXPECT_LE(piece.xMax(), panel.xMax() + 0.01f);
        EXPECT_GE(piece.yMin(), panel.yMin() - 0.01f);
        EXPECT_LE(piece.yMax(), panel.yMax() + 0.01f);
        moved += (part->Position() - part->ProperPlacePosition()).Magnitude() > 5.0f;
    }
    // Off the photograph's place, so that no loose piece hides the placed ones.
    float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
    auto rectAt = [](TornPhotoPart* part, Vec2 at) {
        const Vec2 half = part->GetComponent<engine::RectTransform>()->size() * 0.5f;
        return engine::Rect{at.x - half.x, at.y - half.y, half.x * 2, half.y * 2};
    };
    for (TornPhotoPart* part : photo->Photos()) {
        const engine::Rect own = rectAt(part, part->ProperPlacePosition());
        left = std::min(left, own.xMin());
        right = std::max(right, own.xMax());
        bottom = std::min(bottom, own.yMin());
        top = std::max(top, own.yMax());
    }
    const engine::Rect area{left, bottom, right - left, top - bottom};
    for (TornPhotoPart* part : photo->Photos())
        EXPECT_FALSE(area.Overlaps(rectAt(part, part->Position()))) << part->gameObject()->name;
    EXPECT_GT(moved, 6);
    EXPECT_FALSE(photo->Completed()->gameObject()->activeSelf());
}

// The piece is held where it was pressed: the way to the drag threshold is not lost, so that a
// nudge of a few pixels moves it by those pixels.
TEST_F(TornPhotoMinigameTest, APieceFollowsThePointerOneToOneFromThePress) {
    Start();
    TornPhotoPart* part = photo->Photos()[3];
    PutNear(part, {-200.0f, 0});
    for (const Vec2 by : {Vec2{40.0f, 0}, Vec2{0, -12.0f}, Vec2{-15.0f, 15.0f}}) {
        Vec2 grip;
        ASSERT_TRUE(Grip(part, grip));
        const Vec2 before = part->Position();
        DragPiece(grip, by, 4);
        EXPECT_NEAR(part->Position().x - before.x, by.x, 0.01f) << by.x << "," << by.y;
        EXPECT_NEAR(part->Position().y - before.y, by.y, 0.01f) << by.x << "," << by.y;
    }
}

// A finger cannot aim to five units: let go within a fifth of the piece from its place, the piece
// goes there; let go farther, it stays loose where it was let go.
TEST_F(TornPhotoMinigameTest, LetGoWithinAFifthOfThePieceFromItsPlaceAPieceSnaps) {
    Start();
    TornPhotoPart* near = photo->Photos()[1];
    const float radius = near->ReleaseSnapRadius();
    EXPECT_GT(radius, 3.0f * TornPhotoPart::PROPER_PLACE_TOLERANCE);
    PutNear(near, {radius + 30.0f, 0});
    Vec2 grip;
    ASSERT_TRUE(Grip(near, grip));
    DragPiece(grip, {-30.0f - radius * 0.5f, 0});
    EXPECT_TRUE(near->IsOnProperPlace()) << "let go half the radius off";
    EXPECT_EQ(near->Position().x, near->ProperPlacePosition().x);
    player.Advance(1.1);
    ASSERT_TRUE(near->IsSettled());

    TornPhotoPart* far = photo->Photos()[2];
    PutNear(far, {radius * 3.0f, 0});
    ASSERT_TRUE(Grip(far, grip));
    DragPiece(grip, {-radius, 0});
    EXPECT_FALSE(far->IsOnProperPlace()) << "let go twice the radius off";
}

// The distance rule on its own: at most 5 units from the place, exactly 5 included.
TEST_F(TornPhotoMinigameTest, CloseToItsPlaceMeansWithinFiveUnitsExactlyFiveIncluded) {
    Start();
    TornPhotoPart* part = photo->Photos()[5];
    struct Case {
        Vec2 off;
        bool close;
    };
    for (const Case& c :
         {Case{{3, 4}, true}, Case{{-4, -3}, true}, Case{{0, 5}, true}, Case{{-5, 0}, true},
          Case{{0, 5.01f}, false}, Case{{3.6f, 3.6f}, false}, Case{{0, 0}, true}}) {
        part->SetPosition(part->ProperPlacePosition() + c.off);
        EXPECT_EQ(part->IsCloseToProperPlace(), c.close) << c.off.x << ", " << c.off.y;
    }
}

// Dragged over its place the piece snaps there while the finger still moves; the rest of the
// drag moves it no more, and it flashes for a second before it settles behind the others.
TEST_F(TornPhotoMinigameTest, APieceDraggedPastItsPlaceSnapsFlashesASecondAndSettlesBehind) {
    Start();
    TornPhotoPart* part = photo->Photos()[6];
    int settled = 0;
    part->Keep(part->OnProperPlace.Subscribe([&] { ++settled; }));
    PutNear(part, {60, 0});
    Vec2 grip;
    ASSERT_TRUE(Grip(part, grip));
    // 50, 40, ... 0 units off, then on past it by 40 more.
    DragPiece(grip, {-100, 0});
    EXPECT_TRUE(part->IsOnProperPlace());
    EXPECT_EQ(part->Position().x, part->ProperPlacePosition().x);
    EXPECT_EQ(part->Position().y, part->ProperPlacePosition().y);
    EXPECT_EQ(part->gameObject()->GetSiblingIndex(), 11) << "on top while it flashes";

    // The flash falls from 1 to 0 over one second; the fixed steps above ran 12 of it already.
    const engine::Image* image = part->GetComponent<engine::Image>();
    const float left = part->FlashTimeLeft();
    EXPECT_NEAR(image->material.GetFloat(TornPhotoPart::FLASH), left, 1e-4f);
    player.Advance(left - 0.1);
    EXPECT_NEAR(image->material.GetFloat(TornPhotoPart::FLASH), 0.1f, 0.021f);
    EXPECT_EQ(settled, 0);
    player.Advance(0.1);
    EXPECT_EQ(settled, 1);
    EXPECT_FLOAT_EQ(image->material.GetFloat(TornPhotoPart::FLASH), 0.0f);
    EXPECT_EQ(part->gameObject()->GetSiblingIndex(), 0) << "behind the loose pieces";
    // With others still loose nothing else happens.
    EXPECT_EQ(photo->AnimationTimeLeft(), 0.0f);
    EXPECT_FALSE(photo->Completed()->gameObject()->activeSelf());

    // Snapped, it never moves again.
    ASSERT_TRUE(Grip(part, grip));
    DragPiece(grip, {0, 120});
    EXPECT_EQ(part->Position().y, part->ProperPlacePosition().y);
    EXPECT_EQ(settled, 1);
}

// A piece that lies within 5 units of its place stays loose until a drag moves it: it snaps
// at the drag's first movement.
TEST_F(TornPhotoMinigameTest, APieceLyingNearItsPlaceSnapsOnTheFirstDragMovement) {
    Start();
    TornPhotoPart* part = photo->Photos()[1];
    PutNear(part, {2, -3});
    player.Advance(0.5);
    EXPECT_FALSE(part->IsOnProperPlace());
    Vec2 grip;
    ASSERT_TRUE(Grip(part, grip));
    DragPiece(grip, {80, 0});
    EXPECT_TRUE(part->IsOnProperPlace());
    EXPECT_EQ(part->Position().x, part->ProperPlacePosition().x);
}

// Not even a part of a piece leaves the panel, however far the finger goes.
TEST_F(TornPhotoMinigameTest, APieceStaysWhollyInsideThePanel) {
    Start();
    TornPhotoPart* part = photo->Photos()[0];
    const engine::Rect panel = Panel(part)->WorldRect();
    for (const Vec2 by : {Vec2{-2000, 0}, Vec2{0, 3000}, Vec2{2500, -2500}}) {
        PutNear(part, {0, 120});
        Vec2 grip;
        ASSERT_TRUE(Grip(part, grip));
        DragPiece(grip, by, 4);
        const engine::Rect piece = part->GetComponent<engine::RectTransform>()->WorldRect();
        EXPECT_NEAR(by.x < 0   ? piece.xMin()
                    : by.x > 0 ? piece.xMax()
                               : piece.center().x,
                    by.x < 0   ? panel.xMin()
                    : by.x > 0 ? panel.xMax()
                               : piece.center().x,
                    0.01f);
        EXPECT_NEAR(by.y < 0   ? piece.yMin()
                    : by.y > 0 ? piece.yMax()
                               : piece.center().y,
                    by.y < 0   ? panel.yMin()
                    : by.y > 0 ? panel.yMax()
                               : piece.center().y,
                    0.01f);
    }
}

// A finger on a transparent corner of the piece on top takes the piece under it.
TEST_F(TornPhotoMinigameTest, OnlyAPiecesVisiblePixelsTakeTheFinger) {
    Start();
    TornPhotoPart* top = photo->Photos()[5];  // in the middle: torn on all four sides
    TornPhotoPart* below = photo->Photos()[6];
    const float half = game::scenekit::PhotoLayout::PieceSize / 2;
    top->SetPosition({-100, 200});
    const Vec2 corner{-100 - half + 3, 200 + half - 3};
    below->SetPosition(corner);
    below->MoveToForeground();
    top->MoveToForeground();
    player.Frames(1);
    const Vec2 at = World(top, corner);
    ASSERT_TRUE(top->GetComponent<engine::RectTransform>()->WorldRect().Contains(at));
    const engine::Graphic* hit = engine::EventSystem::Raycast(at);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gameObject(), below->gameObject());

    const Vec2 topBefore = top->Position();
    const Vec2 belowBefore = below->Position();
    DragPiece(at, {0, -60});
    EXPECT_EQ(top->Position().x, topBefore.x);
    EXPECT_EQ(top->Position().y, topBefore.y);
    EXPECT_NEAR(below->Position().y, belowBefore.y - 60, 0.01f);
    EXPECT_EQ(below->gameObject()->GetSiblingIndex(), 11) << "a piece taken up comes on top";

    // Its middle is the photograph: that takes it.
    DragPiece(World(top, top->Position()), {40, 0});
    EXPECT_NEAR(top->Position().x, topBefore.x + 40, 0.01f);
}

// The last piece's second of flash, then the whole photograph: it fades in as its flash rises
// over the first 0.06 s, the flash falls over the rest of the 1.5 s, and then the run is won.
// A second run starts with every piece loose again.
TEST_F(TornPhotoMinigameTest, TheLastPieceInPlaceShowsTheWholePhotoAndWinsAfterItsFlash) {
    Start();
    const std::vector<TornPhotoPart*> parts = photo->Photos();
    for (TornPhotoPart* part : parts) {
        PutNear(part, {40, 0});
        Vec2 grip;
        ASSERT_TRUE(Grip(part, grip)) << part->gameObject()->name;
        DragPiece(grip, {-40, 0}, 4);
        ASSERT_TRUE(part->IsOnProperPlace()) << part->gameObject()->name;
    }
    TornPhotoPart* last = parts.back();
    // The last drag's steps count towards its flash.
    player.Advance(last->FlashTimeLeft() - 0.02);
    EXPECT_EQ(photo->AnimationTimeLeft(), 0.0f);
    EXPECT_FALSE(photo->Completed()->gameObject()->activeSelf());
    player.Frames(1);
    EXPECT_TRUE(photo->Completed()->gameObject()->activeSelf());
    const engine::Image* whole = photo->Completed();
    const float start = photo->AnimationTimeLeft();
    EXPECT_NEAR(start, 1.5f, 0.021f);

    auto elapsed = [&] { return 1.5f - photo->AnimationTimeLeft(); };
    auto flash = [&] { return whole->material.GetFloat(TornPhotoPart::FLASH); };
    while (elapsed() < 0.039f) {
        player.Frames(1);
    }
    // 0.04 s into 1.5: two thirds of the way up.
    EXPECT_NEAR(flash(), (0.04f / 1.5f) / 0.04f, 0.02f);
    EXPECT_NEAR(whole->color.a, flash(), 1e-4f);
    player.Frames(2);
    EXPECT_GT(flash(), 0.95f);
    EXPECT_FLOAT_EQ(whole->color.a, 1.0f);
    while (elapsed() < 0.779f) {
        player.Frames(1);
    }
    EXPECT_NEAR(flash(), 1.0f - (0.78f / 1.5f - 0.04f) / 0.96f, 0.02f);
    EXPECT_FLOAT_EQ(whole->color.a, 1.0f);
    while (photo->AnimationTimeLeft() > 0.021f) {
        player.Frames(1);
    }
    player.Frames(1);
    EXPECT_FLOAT_EQ(flash(), 0.0f);
    // The whole photograph stays two seconds before the chat comes back.
    player.Advance(photo->HoldDuration() - 0.05);
    EXPECT_FALSE(photo->IsComplete());
    player.Advance(0.1);
    EXPECT_TRUE(photo->IsComplete());

    Start(2);
    EXPECT_FALSE(photo->IsComplete());
    EXPECT_EQ(photo->AnimationTimeLeft(), 0.0f);
    EXPECT_FALSE(photo->Completed()->gameObject()->activeSelf());
    for (TornPhotoPart* part : parts) {
        EXPECT_FALSE(part->IsOnProperPlace());
    }
    TornPhotoPart* again = parts[3];
    PutNear(again, {0, 80});
    Vec2 grip;
    ASSERT_TRUE(Grip(again, grip));
    DragPiece(grip, {0, -80}, 4);
    EXPECT_TRUE(again->IsOnProperPlace()) << "its drag hooks are back";
}

}  // namespace
