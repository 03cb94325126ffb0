#include "scenes/PuzzlePanels.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "fx/NegativeShakingEffect.h"
#include "fx/ShootUpEffect.h"
#include "minigames/KeywordMinigame.h"
#include "minigames/MinigameLetter.h"
#include "minigames/numbers/NumbersMinigame.h"
#include "minigames/word/WordMinigame.h"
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

constexpr int kSkip = 3305;
constexpr const char* kWrongSound = "puzzle_wrong";
constexpr const char* kRightSound = "puzzle_right";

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
    return AddText(Fill(Node(card, "Description"), left, bottom, right, top), "", style);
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

// What both keyword puzzles share: the backdrop, the header with the skip button, the slots, the
// rows' container, the overlay, the effects and the sounds. Returns the root, still without its
// minigame component.
GameObject* MakePanel(GameObject* quest, const char* name, Color accent) {
    GameObject* panel = Fill(Node(quest, name));
    // Woken once its settings are in place; it then hides itself.
    panel->SetActive(false);
    AddImage(panel, Theme::ChatBackground, 0, true);
    GameObject* header = Strip(Node(panel, "Header"), true, Theme::TopBarHeight);
    AddImage(header, Theme::TopBar);
    AddImage(Strip(Node(header, "Divider"), false, 1), Theme::Divider);
    GameObject* skip = Place(Node(header, "SkipButton"), {1, 0.5f}, {1, 0.5f}, {-24, 0}, {200, 60});
    AddImage(skip, accent.WithAlpha(0.12f), 30, true);
    AddButton(skip);
    TextStyle skipLabel;
    skipLabel.size = Theme::ButtonSize;
    skipLabel.color = accent;
    skipLabel.wrap = false;
    AddLocalizedText(Fill(Node(skip, "Text")), kSkip, skipLabel);

    GameObject* keyword =
        Place(Node(panel, "Keyword"), {0.5f, 1}, {0.5f, 1}, {0, kKeywordTop}, {700, 96});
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
    GameObject* templates = Node(panel, "Templates");
    templates->SetActive(false);
    return panel;
}

template <class T>
T* Finish(GameObject* panel, DialogueUI* dialogue, Color accent) {
    GameObject* templates = panel->Find("Templates");
    auto* puzzle = panel->AddComponent<T>();
    puzzle->Dialogue = dialogue;
    puzzle->KeywordLetter = MakeSlotTemplate(templates, accent);
    puzzle->WrongAnswer = AddSound(Node(panel, "WrongAnswer"), kWrongSound, "Sounds");
    puzzle->CorrectAnswer = AddSound(Node(panel, "CorrectAnswer"), kRightSound, "Sounds");
    auto* skip = panel->Find("Header/SkipButton")->GetComponent<engine::Button>();
    puzzle->Subscribe(skip->onClick, [puzzle] { puzzle->Skip(); });
    return puzzle;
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
    word->SetActive(true);
    code->SetActive(true);

    // Above the chat and its bars, below the windows and the black screen.
    GameObject* firstWindow = quest->Find("RateMyAppUI");
    if (!firstWindow) {
        firstWindow = yesNo;
    }
    if (firstWindow) {
        const int at = firstWindow->GetSiblingIndex();
        code->SetSiblingIndex(at);
        word->SetSiblingIndex(at);
    }
    MakeSherlockPanel(quest, dialogue, accent);
}

}  // namespace game::scenekit
