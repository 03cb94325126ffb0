#include "scenes/MenuWindows.h"

#include <string>
#include <vector>

#include "achievements/StoryChapters.h"
#include "app/Settings.h"
#include "common/StringIds.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "scenes/MainMenuText.h"
#include "scenes/SceneKit.h"
#include "scenes/Theme.h"
#include "scenes/Windows.h"
#include "ui/ChapterUI.h"
#include "ui/ConsentWindowUI.h"
#include "ui/NewGameUI.h"
#include "ui/SettingsUI.h"

namespace game::scenekit {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::TextAnchor;

namespace {

constexpr int kSound = 3814;
constexpr int kMusic = 3815;
constexpr int kSpeed = 3816;
constexpr int kTextSize = 3972;
constexpr int kConfirm = 3817;
constexpr int kCancel = 3818;
constexpr int kConsentCaption = 3810;
constexpr int kConsentText = 3811;
constexpr int kAgree = 3812;
constexpr int kRead = 3813;
using StringIds::kClose;
constexpr int kChaptersCaption = 3819;
constexpr int kBonusChaptersCaption = 3823;
constexpr int kBadEndings = 3820;
constexpr int kGoodEndings = 3821;

const Color kTrack = ThemeColor(0x2A3A4A);
// Ten entries of the main part fit the card with room to spare above and below.
constexpr float kEntryHeight = 72.0f;

GameObject* Row(GameObject* card, const char* name, float height) {
    GameObject* row = Node(card, name);
    row->AddComponent<engine::LayoutElement>()->preferredHeightValue = height;
    return row;
}

// The card's layout puts rows in child order: keep the buttons last.
void BeforeButtons(GameObject* card, GameObject* row) {
    if (GameObject* buttons = card->Find("Buttons")) {
        row->SetSiblingIndex(buttons->GetSiblingIndex());
    }
}

TextStyle LabelStyle() {
    TextStyle style;
    style.size = Theme::WindowTextSize;
    style.color = Theme::CardText;
    style.alignment = TextAnchor::MiddleLeft;
    style.wrap = false;
    return style;
}

void MakeSliderRow(GameObject* card, const char* name, int labelId, Color accent, float min,
                   float max) {
    GameObject* row = Row(card, name, 100);
    AddLocalizedText(Place(Node(row, "Label"), {0, 1}, {0, 1}, {0, 0}, {528, 40}), labelId,
                     LabelStyle());
    // The slider's value, filled by the window, at the right end of the label's line.
    TextStyle value = LabelStyle();
    value.color = accent;
    value.alignment = TextAnchor::MiddleRight;
    GameObject* valueObject = Place(Node(row, "Value"), {1, 1}, {1, 1}, {0, 0}, {160, 40});
    AddText(valueObject, "", value);
    GameObject* sliderObject = Place(Node(row, "Slider"), {0, 0}, {0, 0}, {0, 0}, {528, 56});
    RectTransform* sliderRect = Rect(sliderObject);
    sliderRect->SetAnchors({0, 0}, {1, 0});
    sliderRect->SetSizeDelta({0, 56});
    AddImage(sliderObject, Color::Clear(), 0, true);
    // The track and its fill: full width, centred on the handle's line.
    auto centreLine = [](GameObject* object) {
        Rect(object)->SetAnchors({0, 0.5f}, {1, 0.5f});
        Rect(object)->SetSizeDelta({0, 8});
        Rect(object)->SetAnchoredPosition({0, 0});
        return object;
    };
    GameObject* track = centreLine(Node(sliderObject, "Background"));
    AddImage(track, kTrack, 4);
    GameObject* fillArea = centreLine(Node(sliderObject, "Fill Area"));
    AddImage(Fill(Node(fillArea, "Fill")), accent, 4);
    GameObject* handle = Node(Fill(Node(sliderObject, "Handle Slide Area")), "Handle");
    Rect(handle)->SetSizeDelta({40, 40});
    AddImage(handle, Theme::PlayerText, 20);
    auto* slider = sliderObject->AddComponent<engine::Slider>();
    slider->minValue = min;
    slider->maxValue = max;
    BeforeButtons(card, row);
}

void MakeNotificationsRow(GameObject* card, Color accent) {
    GameObject* row = Row(card, "EnableNotifications", 64);
    AddImage(row, Color::Clear(), 0, true);
    GameObject* box = Place(Node(row, "Background"), {1, 0.5f}, {1, 0.5f}, {0, 0}, {84, 44});
    AddImage(box, kTrack, 22);
    AddImage(Place(Node(box, "Checkmark"), {1, 0.5f}, {1, 0.5f}, {-4, 0}, {36, 36}), accent, 18);
    AddLocalizedText(Fill(Node(row, "Label"), 0, 0, 100, 0), SettingsUI::NOTIFICATIONS_ON,
                     LabelStyle());
    row->AddComponent<engine::Toggle>();
    BeforeButtons(card, row);
}

}  // namespace

GameObject* MakeSettingsTemplate(GameObject* parent, const char* name, Color accent) {
    GameObject* root = Fill(Node(parent, name));
    GameObject* buttons = MakeWindowFrame(root, StringIds::kSettings, 0, false);
    GameObject* card = root->Find("Window");
    card->Find("Message")->SetActive(false);
    // Speed is a factor on the typing delays: from half as fast to three times as fast.
    MakeSliderRow(card, "Speed", kSpeed, accent, 0.5f, 3.0f);
    MakeSliderRow(card, "Sound", kSound, accent, 0.0f, 1.0f);
    MakeSliderRow(card, "Music", kMusic, accent, 0.0f, 1.0f);
    MakeSliderRow(card, "TextSize", kTextSize, accent, Settings::TEXT_SCALE_MIN,
                  Settings::TEXT_SCALE_MAX);
    MakeNotificationsRow(card, accent);
    // The window binds its own buttons: scenes use copies of this template.
    root->AddComponent<SettingsUI>();
    MakeWindowButton(buttons, "Confirm", kConfirm, accent, false);
    MakeWindowButton(buttons, "Cancel", kCancel, accent, true);
    root->SetActive(false);
    return root;
}

GameObject* MakeConsentWindow(GameObject* parent, Color accent) {
    GameObject* root = Fill(Node(parent, "ConsentWindow"));
    GameObject* buttons = MakeWindowFrame(root, kConsentCaption, kConsentText, true);
    auto* consent = root->AddComponent<ConsentWindowUI>();
    engine::Button* agree = MakeWindowButton(buttons, "Agree", kAgree, accent, false);
    engine::Button* read = MakeWindowButton(buttons, "Read", kRead, accent, true);
    engine::Button* close = MakeWindowButton(buttons, "Close", kClose, Theme::MutedText, true);
    consent->Subscribe(agree->onClick, [consent] { consent->Agree(); });
    consent->Subscribe(read->onClick, [consent] { consent->Read(); });
    consent->Subscribe(close->onClick, [consent] { consent->Close(); });
    root->SetActive(false);
    return root;
}

namespace {

// The chapters a list offers: each line's chapters before its finals.
const std::vector<const char*>& Listed(bool main) {
    static const std::vector<const char*> mainPart = {
        "Chapter1",       "Chapter2.Part1", "Chapter2.Part2", "Chapter2.Part3", "Chapter3.Part1",
        "Chapter3.Part2", "Chapter4.Part1", "Chapter4.Part2", "Chapter5.Part1", "Chapter5.Part2"};
    static const std::vector<const char*> bonusPart = {"DLC_01", "DLC_02", "DLC_03", "DLC_04"};
    return main ? mainPart : bonusPart;
}

// Two lines: the title, and under it the endings found (or how to unlock the chapter).
void MakeChapterEntry(GameObject* list, const char* id, int number, Color accent) {
    GameObject* object = Node(list, id);
    object->AddComponent<engine::LayoutElement>()->preferredHeightValue = kEntryHeight;
    AddImage(object, ThemeColor(0x17212B), 16, true);
    object->AddComponent<engine::Button>();
    object->AddComponent<ChapterUI>(StoryChapters::TitleId(id), id, number);
    GameObject* point = Fill(Node(object, "Point"), 20, 0, 20, 0);
    TextStyle title;
    title.size = 25;
    title.style = engine::FontStyle::Bold;
    title.color = Theme::CardText;
    title.alignment = TextAnchor::MiddleLeft;
    title.wrap = false;
    GameObject* header = Node(point, "Header");
    Rect(header)->SetAnchors({0, 1}, {1, 1});
    Rect(header)->SetPivot({0.5f, 1});
    Rect(header)->SetSizeDelta({0, 32});
    Rect(header)->SetAnchoredPosition({0, -8});
    AddText(header, "", title);
    header->AddComponent<ShrinksToFit>(title.size);
    TextStyle endings;
    endings.size = Theme::StatusSize;
    endings.color = accent;
    endings.alignment = TextAnchor::MiddleLeft;
    endings.wrap = false;
    GameObject* line = Node(header, "Endings");
    Rect(line)->SetAnchors({0, 0}, {1, 0});
    Rect(line)->SetPivot({0.5f, 1});
    Rect(line)->SetSizeDelta({0, 26});
    Rect(line)->SetAnchoredPosition({0, 0});
    AddText(line, "", endings);
}

void MakeTotalsRow(GameObject* card, const char* name, int labelId, Color accent) {
    GameObject* row = Row(card, name, 40);
    TextStyle label = LabelStyle();
    label.size = 24;
    label.color = Theme::MutedText;
    AddLocalizedText(Fill(Node(row, "Label"), 0, 0, 140, 0), labelId, label);
    TextStyle values = label;
    values.color = accent;
    values.style = engine::FontStyle::Bold;
    values.alignment = TextAnchor::MiddleRight;
    AddText(Place(Node(row, "Values"), {1, 0.5f}, {1, 0.5f}, {0, 0}, {140, 40}), "", values);
    BeforeButtons(card, row);
}

}  // namespace

GameObject* MakeChapterList(GameObject* parent, bool main, DialogueUI* dialogue, Color accent) {
    GameObject* root = Fill(Node(parent, main ? "MainPartChaptersUI" : "BonusPartChaptersUI"));
    GameObject* buttons =
        MakeWindowFrame(root, main ? kChaptersCaption : kBonusChaptersCaption, 0, false);
    GameObject* card = root->Find("Window");
    card->Find("Message")->SetActive(false);
    GameObject* chapters = Node(card, "Chapters");
    auto* column = chapters->AddComponent<engine::VerticalLayoutGroup>();
    column->spacing = 6;
    column->childControlWidth = true;
    column->childControlHeight = true;
    column->childForceExpandWidth = true;
    column->childForceExpandHeight = false;
    int number = 1;
    for (const char* id : Listed(main)) {
        MakeChapterEntry(chapters, id, number++, accent);
    }
    BeforeButtons(card, chapters);
    MakeTotalsRow(card, "BadEndings", kBadEndings, accent);
    MakeTotalsRow(card, "GoodEndings", kGoodEndings, accent);
    auto* list = root->AddComponent<NewGameUI>();
    list->dialogue = dialogue;
    engine::Button* close = MakeWindowButton(buttons, "Close", kClose, accent, true);
    list->Subscribe(close->onClick, [list] { list->Close(); });
    root->SetActive(false);
    return root;
}

}  // namespace game::scenekit
