#include "scenes/PuzzlePanels.h"

#include <string>
#include <type_traits>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllers.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "fx/MoveObject.h"
#include "fx/NegativeShakingEffect.h"
#include "fx/ShootUpEffect.h"
#include "minigames/KeywordMinigame.h"
#include "minigames/MinigameLetter.h"
#include "minigames/chess/ChessFigure.h"
#include "minigames/chess/ChessMinigame.h"
#include "minigames/numbers/NumbersMinigame.h"
#include "minigames/word/WordMinigame.h"
#include "scenes/ConstellationPanel.h"
#include "scenes/MainMenuText.h"
#include "scenes/PhotoPanel.h"
#include "scenes/PuzzlePanelParts.h"
#include "scenes/SceneKit.h"
#include "scenes/SherlockPanel.h"
#include "scenes/Theme.h"
#include "ui/DialogueUI.h"

namespace game::scenekit {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Vec2;

namespace {

constexpr const char* kWrongSound = "puzzle_wrong";
constexpr const char* kRightSound = "puzzle_right";
constexpr const char* kMoveSound = "chess_move";
constexpr const char* kSelectSound = "reply_tick";
constexpr const char* kSwooshSound = "wipe_whoosh";

// The look of the puzzles, kept beside the builder: a dark card for the riddle, dim slots that
// light up in the player's colour when filled, letter tiles a shade above the card.
constexpr Color kTile = ThemeColor(0x2A3D52);
constexpr Color kTilePlace = ThemeColor(0x18232E);
constexpr Color kSlot = ThemeColor(0x16202A);
constexpr Color kRiddleText = ThemeColor(0xE6EDF3);
constexpr float kCardWidth = 648.0f;
constexpr float kCardTop = -138.0f;
constexpr float kWordCardHeight = 470.0f;
constexpr float kPictureCardHeight = 580.0f;
constexpr float kKeywordTop = -790.0f;
constexpr float kLettersTop = -930.0f;
constexpr Vec2 kSlotSize{52, 74};
// Ten tiles and their gaps leave a thumb's margin at the screen's edges.
constexpr Vec2 kLetterSize{58, 70};
constexpr Vec2 kDigitSize{56, 84};

TextStyle LetterStyle(int size, Color color) {
    TextStyle style;
    style.size = size;
    style.style = engine::FontStyle::Bold;
    style.color = color;
    style.wrap = false;
    return style;
}

// A set letter: a faint place that stays when the tile leaves it, and the tile itself.
MinigameLetter* MakeSetLetterTemplate(GameObject* templates, const char* name, Vec2 size,
                                      int textSize) {
    GameObject* root = Place(Node(templates, name), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    AddImage(Fill(Node(root, "Place")), kTilePlace, 14);
    GameObject* tile = Fill(Node(root, "Button"));
    AddImage(tile, kTile, 14, true);
    AddButton(tile);
    AddText(Fill(Node(tile, "Text")), "A", LetterStyle(textSize, Theme::NpcText));
    return root->AddComponent<MinigameLetter>();
}

// A keyword slot: a dark well with an underline in the accent; a filled slot is a tile in the
// player's colour.
MinigameLetter* MakeSlotTemplate(GameObject* templates, Color accent) {
    GameObject* root =
        Place(Node(templates, "KeywordLetter"), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kSlotSize);
    AddImage(Fill(Node(root, "Background")), kSlot, 12);
    AddImage(Place(Node(root, "Underline"), {0.5f, 0}, {0.5f, 0}, {0, 6}, {kSlotSize.x - 16, 4}),
             accent.WithAlpha(0.7f), 2);
    GameObject* tile = Fill(Node(root, "Button"));
    AddImage(tile, Theme::PlayerBubble, 12, true);
    AddButton(tile);
    AddText(Fill(Node(tile, "Text")), "?", LetterStyle(36, Theme::PlayerText));
    return root->AddComponent<MinigameLetter>();
}

GameObject* Card(GameObject* panel, const char* name, float height) {
    GameObject* card =
        Place(Node(panel, name), {0.5f, 1}, {0.5f, 1}, {0, kCardTop}, {kCardWidth, height});
    AddImage(card, Theme::Card, Theme::WindowRadius);
    return card;
}

engine::Text* Riddle(GameObject* card, float left, float bottom, float right, float top, int size) {
    TextStyle style;
    style.size = size;
    style.color = kRiddleText;
    style.lineSpacing = 1.2f;
    engine::Text* text =
        AddText(Fill(Node(card, "Description"), left, bottom, right, top), "", style);
    // The story's longest riddles need a smaller size to stay on the card.
    text->gameObject()->AddComponent<ShrinksToFit>(size)->wrapped = true;
    return text;
}

void MakeWordCard(GameObject* panel, Color accent, float height) {
    GameObject* card = Card(panel, "DescriptionPanelForWord", height);
    TextStyle mark = LetterStyle(96, accent.WithAlpha(0.35f));
    AddText(Place(Node(card, "Mark"), {0.5f, 1}, {0.5f, 1}, {0, -24}, {200, 110}), "?", mark);
    Riddle(card, 44, 40, 44, 140, Theme::CaptionSize);
}

void MakePictureCard(GameObject* panel) {
    GameObject* card = Card(panel, "DescriptionPanelForPicture", kPictureCardHeight);
    for (std::string_view picture : PuzzleLimits::Pictures) {
        const std::string name = "Picture" + std::string(picture);
        GameObject* frame =
            Place(Node(card, name.c_str()), {0.5f, 1}, {0.5f, 1}, {0, -24}, {kCardWidth - 48, 376});
        engine::Image* image = AddImage(frame, Color::White());
        std::string asset = "puzzles/";
        for (char c : picture) {
            asset.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
        image->SetSprite(asset);
        image->preserveAspect = true;
    }
    Riddle(card, 36, 24, 36, 412, 30);
    card->SetActive(false);
}

// The backdrop and the header with the skip button of every puzzle panel, still inactive.
GameObject* MakePanelFrame(GameObject* quest, const char* name, Color accent) {
    GameObject* panel = Fill(Node(quest, name));
    // Woken once its settings are in place; it then hides itself.
    panel->SetActive(false);
    AddImage(panel, Theme::ChatBackground, 0, true);
    MakePuzzleHeader(panel, accent);
    GameObject* templates = Node(panel, "Templates");
    templates->SetActive(false);
    return panel;
}

// The row of keyword slots at `top`, with the shake and the pop that play on it.
GameObject* MakeKeywordRow(GameObject* panel, float top) {
    GameObject* keyword = Place(Node(panel, "Keyword"), {0.5f, 1}, {0.5f, 1}, {0, top}, {700, 96});
    keyword->AddComponent<NegativeShakingEffect>();
    keyword->AddComponent<ShootUpEffect>();
    GameObject* container = Fill(Node(keyword, "Container"));
    auto* slots = container->AddComponent<engine::HorizontalLayoutGroup>();
    slots->childAlignment = TextAnchor::MiddleCenter;
    slots->spacing = 6;
    slots->childControlWidth = false;
    slots->childControlHeight = false;
    slots->childForceExpandWidth = false;
    slots->childForceExpandHeight = false;
    return keyword;
}

// What both keyword puzzles share: the frame, the slots, the rows' container and the overlay.
// Returns the root, still without its minigame component.
GameObject* MakePanel(GameObject* quest, const char* name, Color accent) {
    GameObject* panel = MakePanelFrame(quest, name, accent);
    MakeKeywordRow(panel, kKeywordTop);

    GameObject* letters =
        Place(Node(panel, "LettersSet"), {0.5f, 1}, {0.5f, 1}, {0, kLettersTop}, {712, 260});
    auto* rows = letters->AddComponent<engine::VerticalLayoutGroup>();
    rows->childAlignment = TextAnchor::UpperCenter;
    rows->spacing = 44;
    rows->padding = {0, 0, 20, 0};
    rows->childControlWidth = false;
    rows->childControlHeight = false;
    rows->childForceExpandWidth = false;
    rows->childForceExpandHeight = false;

    // Over everything of the panel, the skip button included, while an effect plays.
    AddImage(Fill(Node(panel, "Blocking")), Color::Clear(), 0, true);
    // The templates go last, as before: siblings are drawn in order.
    panel->Find("Templates")->SetAsLastSibling();
    return panel;
}

template <class T>
T* Finish(GameObject* panel, DialogueUI* dialogue, Color accent) {
    GameObject* templates = panel->Find("Templates");
    auto* puzzle = panel->AddComponent<T>();
    puzzle->Dialogue = dialogue;
    puzzle->KeywordLetter = MakeSlotTemplate(templates, accent);
    puzzle->WrongAnswer = AddSound(Node(panel, "WrongAnswer"), kWrongSound, "Sounds");
    if constexpr (std::is_base_of_v<KeywordMinigame, T>)
        puzzle->WrongColor = Theme::Danger;
    puzzle->CorrectAnswer = AddSound(Node(panel, "CorrectAnswer"), kRightSound, "Sounds");
    auto* skip = panel->Find("Header/SkipButton")->GetComponent<engine::Button>();
    puzzle->Subscribe(skip->onClick, [puzzle] { puzzle->Skip(); });
    return puzzle;
}

// ---- Chess ------------------------------------------------------------------------------------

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
    GameObject* selection = Fill(Node(root, "Selection"), 3, 3, 3, 3);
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
    GameObject* board = Place(Node(central, "ChessBoard"), {0.5f, 1}, {0.5f, 1}, {0, kBoardTop},
                              {kBoardSize, kBoardSize});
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
    Fill(Node(board, "BattleField"));
}

// The checkmate: the black king shows himself on D8, where the riddle hid him, then fades and
// shrinks away, and the pop begins.
void MakeCheckmate(GameObject* panel, GameObject* central) {
    GameObject* board = central->Find("ChessBoard");
    GameObject* king = Place(Node(board, "CheckMateKing"), {0, 0}, {0.5f, 0.5f},
                             {kCell * 3.5f, kCell * 7.5f}, {kCell, kCell});
    king->AddComponent<engine::CanvasGroup>();
    MakePieceFace(king, ChessFigureType::King, ChessFigureColor::Black);
    king->SetActive(false);
    engine::AnimationClip clip("Win");
    const std::string path = "CentralPanel/ChessBoard/CheckMateKing";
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

GameObject* MakeChessPanel(GameObject* quest, DialogueUI* dialogue, Color accent) {
    GameObject* panel = MakePanelFrame(quest, "ChessMinigame", accent);
    GameObject* central = Fill(Node(panel, "CentralPanel"), 0, 0, 0, Theme::TopBarHeight);
    TextStyle task;
    task.size = Theme::CaptionSize;
    task.color = kRiddleText;
    task.lineSpacing = 1.15f;
    // The whole room above the board; the story's longest note, in Russian, still needs a
    // smaller size to keep off the header.
    auto* fits = AddText(Place(Node(central, "Description"), {0.5f, 1}, {0.5f, 1}, {0, -16},
                               {kCardWidth, -kBoardTop - 16 - 20}),
                         "", task)
                     ->gameObject()
                     ->AddComponent<ShrinksToFit>(task.size);
    fits->wrapped = true;
    MakeBoard(central);
    MakeKeywordRow(panel, kBoardTop - kBoardSize - 96 - 40);
    AddImage(Fill(Node(central, "Blocking")), Color::Clear(), 0, true);
    MakeCheckmate(panel, central);
    panel->Find("Templates")->SetAsLastSibling();

    auto* chess = Finish<ChessMinigame>(panel, dialogue, accent);
    GameObject* templates = panel->Find("Templates");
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

}  // namespace

void MakePuzzlePanels(GameObject* quest, Color accent) {
    GameObject* yesNo = quest->Find("YesNoDialogueUI");
    DialogueUI* dialogue = yesNo ? yesNo->GetComponent<DialogueUI>() : nullptr;

    GameObject* word = MakePanel(quest, "WordMinigame", accent);
    MakeWordCard(word, accent, kWordCardHeight);
    MakePictureCard(word);
    auto* wordPuzzle = Finish<WordMinigame>(word, dialogue, accent);
    wordPuzzle->LettersSetSize = PuzzleLimits::WordLettersSetSize;
    wordPuzzle->LettersInRow = PuzzleLimits::WordLettersInRow;
    wordPuzzle->SetLetter =
        MakeSetLetterTemplate(word->Find("Templates"), "SetLetter", kLetterSize, 34);

    GameObject* code = MakePanel(quest, "NumbersMinigame", accent);
    MakeWordCard(code, accent, kWordCardHeight);
    MakePictureCard(code);
    auto* codePuzzle = Finish<NumbersMinigame>(code, dialogue, accent);
    codePuzzle->SetLetter =
        MakeSetLetterTemplate(code->Find("Templates"), "SetLetter", kDigitSize, 40);
    GameObject* chess = MakeChessPanel(quest, dialogue, accent);
    word->SetActive(true);
    code->SetActive(true);
    chess->SetActive(true);
    for (GameObject* panel : {word, code, chess}) {
        PlaceUnderWindows(quest, panel);
    }
    MakeSherlockPanel(quest, dialogue, accent);
    MakePhotoPanel(quest, dialogue, accent);
    MakeConstellationPanel(quest, dialogue, accent);
}

}  // namespace game::scenekit
