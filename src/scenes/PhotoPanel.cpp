#include "scenes/PhotoPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "minigames/PuzzlePanelPaths.h"
#include "minigames/photo/TornPhotoMinigame.h"
#include "minigames/photo/TornPhotoPart.h"
#include "scenes/PuzzlePanelParts.h"
#include "scenes/SceneKit.h"
#include "scenes/Theme.h"

namespace game::scenekit {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

constexpr const char* kPickSound = "photo_pick";
constexpr const char* kSnapSound = "photo_snap";
constexpr const char* kWinSound = "puzzle_right";

// The look: the pieces lie on a dark table; where the photograph belongs, a shade darker with a
// faint rim in the accent, so that the player sees where to lay them.
constexpr Color kTable = ThemeColor(0x16202A);
constexpr Color kPlace = ThemeColor(0x0F161D);
constexpr float kGhostAlpha = 0.08f;
constexpr float kCardTop = -20.0f;
constexpr float kCardHeight = 190.0f;
constexpr float kGap = 16.0f;
constexpr float kTableWidth = 700.0f;
constexpr float kTableTop = kCardTop - kCardHeight - kGap;
constexpr float kTableHeight = Theme::CanvasHeight - Theme::TopBarHeight + kTableTop - kGap;

// Piece [row, column] at its place: the centre of its cell, the photograph centred in the parts
// panel (y up, row 0 at the top).
Vec2 PlaceOf(int row, int column) {
    using L = PhotoLayout;
    return {L::Cell * (static_cast<float>(column) + 0.5f) - L::Width / 2,
            L::Height / 2 - L::Cell * (static_cast<float>(row) + 0.5f)};
}

void MakePieces(GameObject* parts, engine::AudioSource* pick, engine::AudioSource* snap) {
    using L = PhotoLayout;
    for (int row = 0; row < L::Rows; ++row) {
        for (int column = 0; column < L::Columns; ++column) {
            const std::string name = "Piece" + std::to_string(row) + std::to_string(column);
            GameObject* piece = Place(Node(parts, name.c_str()), {0.5f, 0.5f}, {0.5f, 0.5f},
                                      PlaceOf(row, column), {L::PieceSize, L::PieceSize});
            engine::Image* image = AddImage(piece, Color::White(), 0, true);
            image->SetSprite("photo/zarya_" + std::to_string(row) + "_" + std::to_string(column));
            piece->AddComponent<engine::EventTrigger>();
            auto* part = piece->AddComponent<TornPhotoPart>();
            part->BeginDragSound = pick;
            part->ProperPlace = snap;
        }
    }
}

}  // namespace

GameObject* MakePhotoPanel(GameObject* quest, DialogueUI* dialogue, Color accent) {
    using L = PhotoLayout;
    GameObject* panel = Fill(Node(quest, "TornPhotoMinigame"));
    // Woken once its settings are in place; it then hides itself.
    panel->SetActive(false);
    AddImage(panel, Theme::ChatBackground, 0, true);
    MakePuzzleHeader(panel, accent);

    GameObject* central = Fill(Node(panel, "CentralPanel"), 0, 0, 0, Theme::TopBarHeight);
    MakeTaskCard(central, kCardTop, kCardHeight);

    const Vec2 tableSize{kTableWidth, kTableHeight};
    AddImage(Place(Node(central, "Table"), {0.5f, 1}, {0.5f, 1}, {0, kTableTop}, tableSize), kTable,
             18);
    // The pieces' panel is the table: they are scattered over all of it.
    const Vec2 centre{0, kTableTop - kTableHeight / 2};
    GameObject* outline = Place(Node(central, "PhotoPlace"), {0.5f, 1}, {0.5f, 0.5f}, centre,
                                {L::Width + 8, L::Height + 8});
    AddImage(outline, accent.WithAlpha(0.22f), 6);
    AddImage(Fill(Node(outline, "Inside"), 2, 2, 2, 2), kPlace, 5);
    // A faint ghost of the photograph where it belongs: the pieces have somewhere to go.
    AddImage(
        Place(Node(outline, "Ghost"), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {L::Width, L::Height}),
        Color::White().WithAlpha(kGhostAlpha))
        ->SetSprite("photo/zarya");

    engine::AudioSource* pick = AddSound(Node(panel, "PickSound"), kPickSound, "Sounds");
    engine::AudioSource* snap = AddSound(Node(panel, "SnapSound"), kSnapSound, "Sounds");
    GameObject* parts = Place(Node(central, "Parts"), {0.5f, 1}, {0.5f, 0.5f}, centre, tableSize);
    MakePieces(parts, pick, snap);

    GameObject* whole =
        Place(Node(central, "Completed"), {0.5f, 1}, {0.5f, 0.5f}, centre, {L::Width, L::Height});
    AddImage(whole, Color::White())->SetSprite("photo/zarya");
    GameObject* blocking = Fill(Node(central, "Blocking"));
    AddImage(blocking, Color::Clear(), 0, true);

    auto* photo = panel->AddComponent<TornPhotoMinigame>();
    photo->Dialogue = dialogue;
    photo->WinSound = AddSound(Node(panel, "WinSound"), kWinSound, "Sounds");
    auto* skip = panel->Find(PuzzlePanelPaths::kHeaderSkipButton)->GetComponent<engine::Button>();
    photo->Subscribe(skip->onClick, [photo] { photo->Skip(); });
    panel->SetActive(true);

    PlaceUnderWindows(quest, panel);
    return panel;
}

}  // namespace game::scenekit
