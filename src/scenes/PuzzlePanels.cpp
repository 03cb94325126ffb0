#include "scenes/PuzzlePanels.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "minigames/MinigameLetter.h"
#include "minigames/PuzzlePanelPaths.h"
#include "minigames/numbers/NumbersMinigame.h"
#include "minigames/word/WordMinigame.h"
#include "scenes/ChessPanel.h"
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

// The look of the puzzles, kept beside the builder: a dark card for the riddle, dim slots that
// light up in the player's colour when filled, letter tiles a shade above the card.
constexpr Color kTile = ThemeColor(0x2A3D52);
constexpr Color kTilePlace = ThemeColor(0x18232E);
constexpr float kCardTop = -138.0f;
constexpr float kWordCardHeight = 470.0f;
constexpr float kPictureCardHeight = 580.0f;
constexpr float kKeywordTop = -790.0f;
constexpr float kLettersTop = -930.0f;
// Ten tiles and their gaps leave a thumb's margin at the screen's edges.
constexpr Vec2 kLetterSize{58, 70};
constexpr Vec2 kDigitSize{56, 84};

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

// A row of set letters, centred, as wide as its letters: the word's rows are 50 high, the
// code's as high as its digits.
const GameObject* MakeLettersRowTemplate(GameObject* templates, bool fitHeight) {
    GameObject* row = Node(templates, "LettersRow");
    auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    layout->childAlignment = TextAnchor::MiddleCenter;
    layout->childControlWidth = false;
    layout->childControlHeight = false;
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    layout->spacing = 10.0f;
    auto* fitter = row->AddComponent<engine::ContentSizeFitter>();
    fitter->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = fitHeight ? engine::ContentSizeFitter::FitMode::PreferredSize
                                    : engine::ContentSizeFitter::FitMode::Unconstrained;
    if (!fitHeight)
        Rect(row)->SetSizeDelta({0.0f, 50.0f});
    return row;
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
    panel->Find(PuzzlePanelPaths::kTemplates)->SetAsLastSibling();
    return panel;
}

}  // namespace

void MakePuzzlePanels(GameObject* quest, Color accent) {
    GameObject* yesNo = quest->Find("YesNoDialogueUI");
    DialogueUI* dialogue = yesNo ? yesNo->GetComponent<DialogueUI>() : nullptr;

    GameObject* word = MakePanel(quest, "WordMinigame", accent);
    MakeWordCard(word, accent, kWordCardHeight);
    MakePictureCard(word);
    auto* wordPuzzle = FinishPuzzle<WordMinigame>(word, dialogue, accent);
    wordPuzzle->LettersSetSize = PuzzleLimits::WordLettersSetSize;
    wordPuzzle->LettersInRow = PuzzleLimits::WordLettersInRow;
    wordPuzzle->SetLetter = MakeSetLetterTemplate(word->Find(PuzzlePanelPaths::kTemplates),
                                                  "SetLetter", kLetterSize, 34);
    wordPuzzle->LettersRow =
        MakeLettersRowTemplate(word->Find(PuzzlePanelPaths::kTemplates), false);

    GameObject* code = MakePanel(quest, "NumbersMinigame", accent);
    MakeWordCard(code, accent, kWordCardHeight);
    MakePictureCard(code);
    auto* codePuzzle = FinishPuzzle<NumbersMinigame>(code, dialogue, accent);
    codePuzzle->SetLetter = MakeSetLetterTemplate(code->Find(PuzzlePanelPaths::kTemplates),
                                                  "SetLetter", kDigitSize, 40);
    codePuzzle->LettersRow = MakeLettersRowTemplate(code->Find(PuzzlePanelPaths::kTemplates), true);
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
