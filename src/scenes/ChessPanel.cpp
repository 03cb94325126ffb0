#include "scenes/ChessPanel.h"

#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllers.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "fx/MoveObject.h"
#include "minigames/PuzzlePanelPaths.h"
#include "minigames/chess/ChessFigure.h"
#include "minigames/chess/ChessMinigame.h"
#include "minigames/chess/ChessPaths.h"
#include "scenes/MainMenuText.h"
#include "scenes/PuzzlePanelParts.h"
#include "scenes/SceneKit.h"
#include "scenes/Theme.h"

namespace game::scenekit {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;

namespace {

constexpr const char* kMoveSound = "chess_move";
constexpr const char* kSelectSound = "reply_tick";
constexpr const char* kSwooshSound = "wipe_whoosh";

constexpr float kBoardTop = -292.0f;
constexpr float kBoardSize = 640.0f;
constexpr float kCell = kBoardSize / 8.0f;
constexpr Color kLightSquare = ThemeColor(0x55677A);
constexpr Color kDarkSquare = ThemeColor(0x2C3946);
constexpr Color kWhitePiece = ThemeColor(0xF2ECDF);
constexpr Color kBlackPiece = ThemeColor(0x0B0E12);

// The filled glyphs of the shipped font, coloured per side: both read on either square.
const char* Glyph(ChessFigureType type) {
    switch (type) {
        case ChessFigureType::Pawn:
            return "\u265F";
        case ChessFigureType::Rook:
            return "\u265C";
        case ChessFigureType::Knight:
            return "\u265E";
        case ChessFigureType::Bishop:
            return "\u265D";
        case ChessFigureType::Queen:
            return "\u265B";
        case ChessFigureType::King:
            return "\u265A";
    }
    return "?";
}

GameObject* MakePieceFace(GameObject* parent, ChessFigureType type, ChessFigureColor color) {
    GameObject* face = Fill(Node(parent, "Face"));
    TextStyle glyph;
    glyph.size = 62;
    glyph.wrap = false;
    glyph.color = color == ChessFigureColor::White ? kWhitePiece : kBlackPiece;
    // A soft ring behind a black piece keeps it apart from the dark squares.
    if (color == ChessFigureColor::Black) {
        TextStyle halo = glyph;
        halo.size = 66;
        halo.color = kWhitePiece.WithAlpha(0.35f);
        AddText(Fill(Node(face, "Halo")), Glyph(type), halo);
    }
    AddText(Fill(Node(face, "Glyph")), Glyph(type), glyph);
    return face;
}

const ChessFigure* MakePieceTemplate(GameObject* templates, ChessFigureType type,
                                     ChessFigureColor color, Color accent) {
    const std::string name = std::string(color == ChessFigureColor::White ? "White" : "Black") +
                             std::to_string(static_cast<int>(type));
    GameObject* root = Place(Node(templates, name.c_str()), {0, 0}, {0, 0}, {0, 0}, {kCell, kCell});
    GameObject* selection = Fill(Node(root, ChessPaths::kSelection), 3, 3, 3, 3);
    AddImage(selection, accent.WithAlpha(0.45f), 10);
    AddImage(root, Color::Clear(), 0, true);
    AddButton(root);
    MakePieceFace(root, type, color);
    root->AddComponent<MoveObject>()->Speed = 900.0f;
    auto* figure = root->AddComponent<ChessFigure>();
    figure->FigureType = type;
    figure->FigureColor = color;
    return figure;
}

const engine::Button* MakeHighlightTemplate(GameObject* templates, Color accent) {
    GameObject* root = Place(Node(templates, "Highlight"), {0, 0}, {0, 0}, {0, 0}, {kCell, kCell});
    AddImage(root, Color::Clear(), 0, true);
    AddImage(Place(Node(root, "Dot"), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {30, 30}),
             accent.WithAlpha(0.85f), 15);
    return AddButton(root);
}

void MakeBoard(GameObject* central) {
    GameObject* board = Place(Node(central, ChessPaths::kChessBoard), {0.5f, 1}, {0.5f, 1},
                              {0, kBoardTop}, {kBoardSize, kBoardSize});
    AddImage(Fill(Node(board, "Frame"), -8, -8, -8, -8), Theme::Card, 10);
    GameObject* squares = Fill(Node(board, "Squares"));
    TextStyle mark;
    mark.size = 16;
    mark.style = engine::FontStyle::Bold;
    mark.wrap = false;
    for (int c = 0; c < 8; ++c) {
        for (int r = 0; r < 8; ++r) {
            const bool dark = (c + r) % 2 == 0;
            const std::string name =
                std::string{ChessFigurePosition::CHESSBOARD_LETTERS[c]} + std::to_string(r + 1);
            GameObject* square = Place(Node(squares, name.c_str()), {0, 0}, {0, 0},
                                       {kCell * c, kCell * r}, {kCell, kCell});
            AddImage(square, dark ? kDarkSquare : kLightSquare);
            // The cell names at the edges: the move is spelled with them.
            mark.color = (dark ? kLightSquare : kDarkSquare).WithAlpha(0.9f);
            if (r == 0) {
                mark.alignment = TextAnchor::LowerRight;
                AddText(Fill(Node(square, "File"), 4, 2, 6, 2),
                        std::string{ChessFigurePosition::CHESSBOARD_LETTERS[c]}, mark);
            }
            if (c == 0) {
                mark.alignment = TextAnchor::UpperLeft;
                AddText(Fill(Node(square, "Rank"), 6, 2, 4, 4), std::to_string(r + 1), mark);
            }
        }
    }
    Fill(Node(board, ChessPaths::kBattleField));
}

// The checkmate: the black king shows himself on D8, where the riddle hid him, then fades and
// shrinks away, and the pop begins.
void MakeCheckmate(GameObject* panel, GameObject* central) {
    GameObject* board = central->Find(ChessPaths::kChessBoard);
    GameObject* king = Place(Node(board, ChessPaths::kCheckMateKing), {0, 0}, {0.5f, 0.5f},
                             {kCell * 3.5f, kCell * 7.5f}, {kCell, kCell});
    king->AddComponent<engine::CanvasGroup>();
    MakePieceFace(king, ChessFigureType::King, ChessFigureColor::Black);
    king->SetActive(false);
    engine::AnimationClip clip("Win");
    const std::string path = ChessPaths::kCheckMateKingPath;
    clip.AddActive(path, true, 0.0f)
        .AddAlpha(path, 0.0f, 1.0f, 0.0f, 0.35f, engine::Ease::EaseOut)
        .AddScale(path, 1.25f, 1.0f, 0.0f, 0.35f, engine::Ease::EaseOut)
        .AddEvent(0.75f, "OnBlackKingStartVanishing")
        .AddScale(path, 1.0f, 0.2f, 0.75f, 1.35f, engine::Ease::EaseIn)
        .AddAlpha(path, 1.0f, 0.0f, 0.75f, 1.35f, engine::Ease::EaseIn)
        .AddRotation(path, 0.0f, -90.0f, 0.75f, 1.35f, engine::Ease::EaseIn)
        .AddActive(path, false, 1.4f)
        .AddEvent(1.45f, "OnCheckMateEffectEnded");
    panel->AddComponent<engine::Animator>()->runtimeAnimatorController =
        engine::AnimatorControllers::OnTrigger("Win", std::move(clip));
}

}  // namespace

GameObject* MakeChessPanel(GameObject* quest, DialogueUI* dialogue, Color accent) {
    GameObject* panel = MakePanelFrame(quest, "ChessMinigame", accent);
    GameObject* central =
        Fill(Node(panel, ChessPaths::kCentralPanel), 0, 0, 0, Theme::TopBarHeight);
    TextStyle task;
    task.size = Theme::CaptionSize;
    task.color = kRiddleText;
    task.lineSpacing = 1.15f;
    // The whole room above the board; the story's longest note, in Russian, still needs a
    // smaller size to keep off the header.
    auto* fits = AddText(Place(Node(central, ChessPaths::kDescription), {0.5f, 1}, {0.5f, 1},
                               {0, -16}, {kCardWidth, -kBoardTop - 16 - 20}),
                         "", task)
                     ->gameObject()
                     ->AddComponent<ShrinksToFit>(task.size);
    fits->wrapped = true;
    MakeBoard(central);
    MakeKeywordRow(panel, kBoardTop - kBoardSize - 96 - 40);
    AddImage(Fill(Node(central, ChessPaths::kBlocking)), Color::Clear(), 0, true);
    MakeCheckmate(panel, central);
    panel->Find(PuzzlePanelPaths::kTemplates)->SetAsLastSibling();

    auto* chess = FinishPuzzle<ChessMinigame>(panel, dialogue, accent);
    GameObject* templates = panel->Find(PuzzlePanelPaths::kTemplates);
    using T = ChessFigureType;
    const ChessFigure** slots[2][6] = {
        {&chess->WhitePawn, &chess->WhiteRook, &chess->WhiteKnight, &chess->WhiteBishop,
         &chess->WhiteQueen, &chess->WhiteKing},
        {&chess->BlackPawn, &chess->BlackRook, &chess->BlackKnight, &chess->BlackBishop,
         &chess->BlackQueen, &chess->BlackKing}};
    const T types[6] = {T::Pawn, T::Rook, T::Knight, T::Bishop, T::Queen, T::King};
    for (int side = 0; side < 2; ++side) {
        for (int k = 0; k < 6; ++k) {
            *slots[side][k] = MakePieceTemplate(
                templates, types[k], side == 0 ? ChessFigureColor::White : ChessFigureColor::Black,
                accent);
        }
    }
    chess->PossibleMoveHighlighting = MakeHighlightTemplate(templates, accent);
    chess->MoveFigureSound = AddSound(Node(panel, "MoveSound"), kMoveSound, "Sounds");
    chess->SelectFigureSound = AddSound(Node(panel, "SelectSound"), kSelectSound, "Sounds");
    chess->CheckMateSwooshSound = AddSound(Node(panel, "SwooshSound"), kSwooshSound, "Sounds");
    return panel;
}

}  // namespace game::scenekit
