#include "scenes/SherlockPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "fx/NegativeShakingEffect.h"
#include "fx/ShootUpEffect.h"
#include "minigames/MinigameLetter.h"
#include "minigames/PuzzlePanelPaths.h"
#include "minigames/sherlock/SherlockMinigame.h"
#include "minigames/sherlock/SherlockStencil.h"
#include "scenes/PuzzlePanelParts.h"
#include "scenes/SceneKit.h"
#include "scenes/Theme.h"

namespace game::scenekit {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Vec2;

namespace {

// The look of the grid: letters on a dark board, the stencil a shade of the top bar with the
// holes lit faintly in the accent, so that only the letters under them read.
constexpr Color kBoard = ThemeColor(0x16202A);
constexpr Color kFieldLetter = ThemeColor(0xC9D4DE);
// The field shows faintly through the stencil, so a player sees where the rows run.
constexpr Color kStencil = ThemeColor(0x1B2733, 0.86f);
constexpr float kCell = 62.0f;
constexpr float kBoardPad = 12.0f;
constexpr float kCardTop = -20.0f;
constexpr float kCardHeight = 196.0f;
constexpr float kKeywordTop = -340.0f;
constexpr float kBoardTop = -354.0f;

// A field letter: only its label draws; the button is where the letter lives.
MinigameLetter* MakeFieldLetterTemplate(GameObject* templates) {
    GameObject* root = Place(Node(templates, "BackgroundLetter"), {0.5f, 0.5f}, {0.5f, 0.5f},
                             {0, 0}, {kCell, kCell});
    GameObject* button = Fill(Node(root, "Button"));
    AddButton(button);
    AddText(Fill(Node(button, "Text")), "A", LetterStyle(32, kFieldLetter));
    return root->AddComponent<MinigameLetter>();
}

// One hole: as wide as a cell, so that the holes follow the columns; a faint lit rim.
GameObject* MakeHoleTemplate(GameObject* templates, Color accent) {
    GameObject* hole =
        Place(Node(templates, "HoleForLetter"), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kCell, kCell});
    AddImage(Fill(Node(hole, "Rim"), 3, 3, 3, 3), accent.WithAlpha(0.16f), 12);
    return hole;
}

// The stencil's four frame parts, each anchored to its edge of the container; the minigame
// sizes them for the keyword.
void MakeStencil(GameObject* filter) {
    GameObject* container = Place(Node(filter, "Container"), {0.5f, 0.5f}, {0.5f, 0.5f},
                                  // The holes start over a whole row of letters, the top one,
                                  // where no keyword lies: the first move is always the
                                  // player's, and nothing is read before it.
                                  {kCell / 2, kCell / 2 + 4 * kCell}, {kCell, kCell});
    struct Part {
        const char* name;
        Vec2 anchor;
    };
    for (const Part& part : {Part{"Top", {0.5f, 1}}, Part{"Bottom", {0.5f, 0}},
                             Part{"Left", {0, 0.5f}}, Part{"Right", {1, 0.5f}}}) {
        AddImage(Place(Node(container, part.name), part.anchor, part.anchor, {0, 0}, {0, 0}),
                 kStencil);
    }
}

}  // namespace

GameObject* MakeSherlockPanel(GameObject* quest, DialogueUI* dialogue, Color accent) {
    GameObject* panel = Fill(Node(quest, "SherlockMinigame"));
    // Woken once its settings are in place; it then hides itself.
    panel->SetActive(false);
    AddImage(panel, Theme::ChatBackground, 0, true);
    MakePuzzleHeader(panel, accent);

    GameObject* central = Fill(Node(panel, "CentralPanel"), 0, 0, 0, Theme::TopBarHeight);
    MakeTaskCard(central, kCardTop, kCardHeight);

    const float field = kCell * static_cast<float>(SherlockLimits::Width);
    const float side = field + 2 * kBoardPad;
    GameObject* board =
        Place(Node(central, "Board"), {0.5f, 1}, {0.5f, 1}, {0, kBoardTop}, {side, side});
    AddImage(board, kBoard, 18);
    const Vec2 centre{0, kBoardTop - side / 2};
    // The field's anchor is the centre of cell [5, 5]: letters are placed from it by whole
    // cells, so the visible field is half a cell down and left of it.
    Place(Node(central, "LettersField"), {0.5f, 1}, {0.5f, 0.5f},
          {centre.x + kCell / 2, centre.y + kCell / 2}, {field, field});
    GameObject* filter =
        Place(Node(central, "LettersFilter"), {0.5f, 1}, {0.5f, 0.5f}, centre, {field, field});
    filter->AddComponent<engine::RectMask2D>();
    // Catches a drag anywhere over the field, frame or window.
    AddImage(filter, Color::Clear(), 0, true);
    filter->AddComponent<SherlockStencil>();
    MakeStencil(filter);
    GameObject* blocking = Fill(Node(central, "Blocking"));
    AddImage(blocking, Color::Clear(), 0, true);

    MakeKeywordRow(panel, kKeywordTop);

    GameObject* templates = Node(panel, PuzzlePanelPaths::kTemplates);
    templates->SetActive(false);
    auto* grid = panel->AddComponent<SherlockMinigame>();
    grid->Dialogue = dialogue;
    grid->Width = SherlockLimits::Width;
    grid->Height = SherlockLimits::Height;
    grid->BackgroundLetter = MakeFieldLetterTemplate(templates);
    grid->KeywordLetter = MakeSlotTemplate(templates, accent, false);
    grid->HoleForLetter = MakeHoleTemplate(templates, accent);
    grid->WrongAnswer = AddSound(Node(panel, "WrongAnswer"), kAnswerWrongSound, "Sounds");
    grid->CorrectAnswer = AddSound(Node(panel, "CorrectAnswer"), kAnswerRightSound, "Sounds");
    auto* skip = panel->Find(PuzzlePanelPaths::kHeaderSkipButton)->GetComponent<engine::Button>();
    grid->Subscribe(skip->onClick, [grid] { grid->Skip(); });
    panel->SetActive(true);

    PlaceUnderWindows(quest, panel);
    return panel;
}

}  // namespace game::scenekit
