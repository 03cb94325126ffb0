#include "scenes/CheatsPanel.h"

#include "cheats/Cheats.h"
#include "common/StringIds.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "scenes/SceneKit.h"
#include "scenes/Theme.h"

namespace game::scenekit {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Vec2;

namespace {

constexpr int kCaption = 3902;
constexpr int kChapter = 3903;
constexpr int kStart = 3904;
constexpr int kGo = 3906;
constexpr int kSkipWait = 3907;
constexpr int kRestart = 3908;
constexpr int kFindPuzzles = 3909;
constexpr int kRun = 3910;
constexpr int kComplete = 3911;
constexpr int kNodePlaceholder = 3914;
using StringIds::kClose;

// The card's rows, from the panel's centre; the card is 640 wide with 32 of margin.
constexpr float kLeft = -288.0f;
constexpr float kWide = 576.0f;
constexpr float kField = 384.0f;
constexpr float kSide = 176.0f;
constexpr float kHalf = 280.0f;
constexpr float kRow = 64.0f;

// Developer mode speaks in the danger colour, so nobody mistakes it for the game.
constexpr Color kDev = Theme::Danger;
const Color kFieldColour = ThemeColor(0x17212B);

GameObject* At(GameObject* panel, const char* name, float x, float y, float width,
               float height = kRow) {
    return Place(Node(panel, name), {0.5f, 0.5f}, {0, 1}, {x, y}, {width, height});
}

TextStyle Label(int size, Color colour, TextAnchor alignment = TextAnchor::MiddleCenter) {
    TextStyle style;
    style.size = size;
    style.color = colour;
    style.alignment = alignment;
    style.wrap = false;
    return style;
}

void MakeAction(GameObject* panel, const char* name, int textId, float x, float y, float width,
                bool outline = true) {
    engine::Button* button = MakeButton(panel, name, kDev, kRow / 2, outline, Theme::Card);
    Place(button->gameObject(), {0.5f, 0.5f}, {0, 1}, {x, y}, {width, kRow});
    TextStyle style = Label(24, outline ? kDev : Theme::ChatBackground);
    style.style = engine::FontStyle::Bold;
    AddLocalizedText(Fill(Node(button->gameObject(), "Text"), 10, 0, 10, 0), textId, style);
}

engine::Dropdown* MakeDropdown(GameObject* panel, const char* name, float x, float y) {
    GameObject* object = At(panel, name, x, y, kField);
    AddImage(object, kFieldColour, 16, true);
    AddText(Fill(Node(object, "Label"), 20, 0, 44, 0), "",
            Label(24, Theme::CardText, TextAnchor::MiddleLeft));
    AddText(Place(Node(object, "Arrow"), {1, 0.5f}, {1, 0.5f}, {-12, 0}, {28, kRow}),
            "\xE2\x96\xBE", Label(26, kDev));
    auto* dropdown = object->AddComponent<engine::Dropdown>();
    // Twenty-four chapters fit the screen's height at this size.
    dropdown->itemHeight = 48;
    dropdown->itemFontSize = 24;
    return dropdown;
}

}  // namespace

Cheats* MakeCheatsPanel(GameObject* quest, IQuestControls* controls) {
    GameObject* panel = Fill(Node(quest, "Cheats"));
    AddImage(panel, Theme::Blocker, 0, true);
    GameObject* card = At(panel, "Card", -320, 470, 640, 740);
    AddImage(card, Theme::Card, Theme::WindowRadius, true);

    TextStyle caption = Label(Theme::CaptionSize, kDev);
    caption.style = engine::FontStyle::Bold;
    AddLocalizedText(At(panel, "Caption", kLeft, 440, kWide, 56), kCaption, caption);
    AddText(At(panel, "Position", kLeft, 376, kWide, 36), "",
            Label(24, Theme::CardText, TextAnchor::MiddleLeft));
    AddText(At(panel, "Karma", kLeft, 336, kWide, 36), "",
            Label(24, Theme::MutedText, TextAnchor::MiddleLeft));

    AddLocalizedText(At(panel, "ChapterLabel", kLeft, 284, kWide, 32), kChapter,
                     Label(22, Theme::MutedText, TextAnchor::MiddleLeft));
    MakeDropdown(panel, "LoadChapterList", kLeft, 250);
    MakeAction(panel, "LoadChapter", kStart, kLeft + kField + 16, 250, kSide, false);

    GameObject* node = At(panel, "Node", kLeft, 170, kField);
    AddImage(node, kFieldColour, 16, true);
    AddText(Fill(Node(node, "Text"), 20, 0, 20, 0), "",
            Label(26, Theme::CardText, TextAnchor::MiddleLeft));
    AddLocalizedText(Fill(Node(node, "Placeholder"), 20, 0, 20, 0), kNodePlaceholder,
                     Label(24, Theme::MutedText, TextAnchor::MiddleLeft));
    node->AddComponent<engine::InputField>()->characterLimit = 9;
    MakeAction(panel, "LoadNode", kGo, kLeft + kField + 16, 170, kSide, false);

    MakeAction(panel, "SkipWaiting", kSkipWait, kLeft, 90, kHalf);
    MakeAction(panel, "ResetProgress", kRestart, kLeft + kWide - kHalf, 90, kHalf);

    MakeAction(panel, "GetMinigames", kFindPuzzles, kLeft, 10, kWide);
    MakeDropdown(panel, "Minigames", kLeft, 10);
    MakeAction(panel, "RunMinigame", kRun, kLeft + kField + 16, 10, kSide, false);

    MakeAction(panel, "CompleteChapter", kComplete, kLeft, -70, kWide);
    MakeAction(panel, "HideCheats", kClose, kLeft, -170, kWide, false);

    auto* cheats = panel->AddComponent<Cheats>();
    cheats->Quest = controls;
    if (GameObject* button = quest->Find("TopPanel/CheatsButton")) {
        cheats->CheatButton = button->GetComponent<engine::Button>();
    }
    return cheats;
}

}  // namespace game::scenekit
