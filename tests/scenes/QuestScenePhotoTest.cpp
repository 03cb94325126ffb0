// The torn photo as a player meets it in the chat: started from the node's panel, each piece
// taken up on its visible part and laid on its place with the finger, the whole photograph
// flashing in, the win phrase posted; a second run and a resumed one start scattered again.

#include <optional>
#include <string>
#include <vector>

#include "QuestSceneFixture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "minigames/photo/TornPhotoMinigame.h"
#include "minigames/photo/TornPhotoPart.h"

namespace {

using engine::Vec2;
using game::TornPhotoPart;
using scenetest::QuestSceneTest;

class QuestScenePhotoTest : public QuestSceneTest {
protected:
    game::TornPhotoMinigame* Photo() {
        engine::GameObject* object =
            engine::GameObject::FindInScene(std::string(Q) + "/TornPhotoMinigame");
        return object ? object->GetComponent<game::TornPhotoMinigame>() : nullptr;
    }
    // A point on the piece's own visible pixels, as a finger finds one: from its middle out.
    static std::optional<Vec2> Grip(const TornPhotoPart* part) {
        const engine::Rect r = part->GetComponent<engine::RectTransform>()->WorldRect();
        for (int ring = 0; ring <= 8; ++ring) {
            for (int i = -ring; i <= ring; ++i) {
                for (int j = -ring; j <= ring; ++j) {
                    const Vec2 at{r.center().x + r.width * static_cast<float>(i) / 16.0f,
                                  r.center().y + r.height * static_cast<float>(j) / 16.0f};
                    const engine::Graphic* hit = engine::EventSystem::Raycast(at);
                    if (hit && hit->gameObject() == part->gameObject()) {
                        return at;
                    }
                }
            }
        }
        return std::nullopt;
    }
    // Takes the piece up and moves the finger until the piece has come `by` (canvas pixels).
    void Drag(TornPhotoPart* part, Vec2 by) {
        const std::optional<Vec2> grip = Grip(part);
        ASSERT_TRUE(grip) << part->gameObject()->name << " is covered";
        const float length = by.Magnitude();
        const Vec2 along = length > 0 ? by * (1.0f / length) : Vec2{1, 0};
        const Vec2 taken = *grip + along * (engine::EventSystem::kDragThreshold + 1);
        player.PressAt(*grip);
        player.PressAt(taken);
        for (int i = 1; i <= 10; ++i) {
            player.PressAt(taken + by * (static_cast<float>(i) / 10.0f));
        }
        player.Release();
    }
    static Vec2 ToPlace(const TornPhotoPart* part) {
        const auto* panel = part->GetComponent<engine::RectTransform>()->parentRect();
        return panel->LocalToWorld(part->ProperPlacePosition()) -
               panel->LocalToWorld(part->Position());
    }
    // The loose piece on top that the finger reaches first; a piece that has just snapped
    // covers the others until its flash ends and it settles behind them.
    TornPhotoPart* Reachable(float fartherThan = 0) {
        const std::vector<TornPhotoPart*>& parts = Photo()->Photos();
        for (int attempt = 0; attempt < 2; ++attempt) {
            for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
                if (!(*it)->IsOnProperPlace() && ToPlace(*it).Magnitude() > fartherThan &&
                    Grip(*it)) {
                    return *it;
                }
            }
            player.Advance(1.1);
        }
        return nullptr;
    }
    int Placed() {
        int placed = 0;
        for (const TornPhotoPart* part : Photo()->Photos()) {
            placed += part->IsOnProperPlace();
        }
        return placed;
    }
    // Lays loose pieces on their places until `count` are there.
    void PlaceUntil(int count) {
        while (Placed() < count) {
            TornPhotoPart* part = Reachable();
            ASSERT_NE(part, nullptr) << "no loose piece in reach";
            Drag(part, ToPlace(part));
            ASSERT_TRUE(part->IsOnProperPlace()) << part->gameObject()->name;
        }
    }
    void ExpectScattered() {
        int loose = 0;
        for (const TornPhotoPart* part : Photo()->Photos()) {
            EXPECT_FALSE(part->IsOnProperPlace());
            loose += ToPlace(part).Magnitude() > TornPhotoPart::PROPER_PLACE_TOLERANCE;
        }
        EXPECT_GT(loose, 6);
        EXPECT_FALSE(Photo()->Completed()->gameObject()->activeSelf());
        EXPECT_FALSE(Photo()->IsComplete());
    }
};

TEST_F(QuestScenePhotoTest, PiecesDraggedToTheirPlacesWinAndASecondRunStartsScattered) {
    Launch("PhotoPuzzle");
    StartPuzzle();
    game::TornPhotoMinigame* photo = Photo();
    ASSERT_NE(photo, nullptr);
    ASSERT_EQ(photo->Photos().size(), 12u);
    EXPECT_EQ(player.TextOf(std::string(Q) + "/TornPhotoMinigame/CentralPanel/Description"),
              "Put the photo together.");
    ExpectScattered();
    Shot("photo-start");

    // Dropped short of its place, a piece stays where it was let go: half way there, so that it
    // moves wherever on the table it lies.
    TornPhotoPart* first = Reachable(4 * TornPhotoPart::PROPER_PLACE_TOLERANCE);
    ASSERT_NE(first, nullptr);
    const Vec2 before = first->Position();
    Drag(first, ToPlace(first) * 0.5f);
    EXPECT_FALSE(first->IsOnProperPlace());
    EXPECT_GT((first->Position() - before).Magnitude(), 1.0f);

    PlaceUntil(6);
    player.Advance(0.3);
    Shot("photo-half");
    PlaceUntil(12);
    EXPECT_FALSE(photo->Completed()->gameObject()->activeSelf()) << "the last one still flashes";
    AdvanceUntil([&] { return photo->Completed()->gameObject()->activeSelf(); }, 1.5);
    EXPECT_FALSE(photo->IsComplete());
    player.Advance(0.3);
    Shot("photo-win");
    ExpectAnswer("> Three men on a barge.");
    EXPECT_FALSE(photo->IsRunning());

    StartPuzzle();
    EXPECT_EQ(photo->WinPhrase(), "Again");
    ExpectScattered();
    PlaceUntil(12);
    ExpectAnswer("> Again.");
    AdvanceUntilBubbles(answerAfter + 2);
    EXPECT_EQ(bubbles[answerAfter + 1].line, "Character: Done.");
}

// Left with half the photo in place, the chat comes back to the start panel and the pieces lie
// scattered again.
TEST_F(QuestScenePhotoTest, LeavingMidPuzzleOffersTheStartPanelAgain) {
    Launch("PhotoPuzzle");
    StartPuzzle();
    PlaceUntil(5);
    player.PressKey(engine::Key::Escape);  // the puzzle covers the chat's exit button
    Answer(true);
    player.Frames(2);

    Relaunch();
    AdvanceUntilMode(game::Mode::WaitMinigame, 10.0);
    ASSERT_EQ(mode(), game::Mode::WaitMinigame);
    EXPECT_EQ(Chat(), (std::vector<std::string>{"Character: A torn photo."}));
    StartPuzzle();
    ExpectScattered();
    PlaceUntil(12);
    ExpectAnswer("> Three men on a barge.");
}

TEST_F(QuestScenePhotoTest, SkipAsksFirstAndPostsTheWinPhrase) {
    Launch("PhotoPuzzle");
    StartPuzzle();
    Click("TornPhotoMinigame/Header/SkipButton");
    Answer(true);
    ExpectAnswer("> Three men on a barge.");
}

}  // namespace
