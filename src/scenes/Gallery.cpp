/*
 * Builds a scene that shows the engine's widgets together on one canvas, styled from the theme.
 * The sections are stacked downwards: a section builder takes the y of its top edge and, except
 * for the top bar and the closing panel, returns the y of its bottom edge for the next one. Small
 * helpers create the shapes, labels, buttons and bubbles the sections are made of. A GalleryDemo
 * component goes onto the canvas last, finds the widgets by their object names, starts the
 * animations and writes what the widgets report into labels. Object names are therefore a contract
 * between the builders and that component.
 */
#include "scenes/Gallery.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllers.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "scenes/SceneKit.h"
#include "scenes/Theme.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vec2;

// The column is the canvas less a margin on both sides, and a half is what remains of it after a
// gap of 20, split in two. The right half thus starts at kHalf + 20 and ends exactly at kColumn;
// the literal 20 in the sections below has to match this one.
constexpr float kMargin = 40.0f;
constexpr float kColumn = Theme::CanvasWidth - 2.0f * kMargin;
constexpr float kHalf = (kColumn - 20.0f) * 0.5f;
constexpr Color kTrack = Theme::Divider;
constexpr Color kField = Theme::TopBar;

const char* kRussian =
    "Сообщение пришло в 02:14. Она видела машину у старого склада, но номер разглядеть "
    "не смогла.";
const char* kEnglish =
    "The message came in at <b>02:14</b>. She saw a car by the old warehouse but could not "
    "make out the plate.";

// ---------------------------------------------------------------------------------------------
// Building blocks
// ---------------------------------------------------------------------------------------------

using scenekit::Node;
using scenekit::Rect;

// Placed from the parent's top-left corner, y measured downwards.
GameObject* PlaceTopLeft(GameObject* object, float x, float yDown, float width, float height) {
    // Anchors and pivot share the parent's top-left corner, so the size delta is the plain size
    // and later growth goes right and down. The y axis points up, hence the sign change: yDown 18
    // becomes -18.
    RectTransform* rect = Rect(object);
    rect->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rect->SetPivot({0.0f, 1.0f});
    rect->SetSizeDelta({width, height});
    rect->SetAnchoredPosition({x, -yDown});
    return object;
}

// Uses one inset for the four sides, which is what an even outline needs.
GameObject* Fill(GameObject* object, float inset = 0.0f) {
    return scenekit::Fill(object, inset, inset, inset, inset);
}

// Pass raycast as false for a shape that is only decoration inside a widget, so the tap is taken
// by the widget's own shape and not by the part drawn over it.
engine::Image* Shape(GameObject* object, Color color, float radius, bool raycast = true) {
    auto* image = object->AddComponent<engine::Image>();
    image->color = color;
    image->cornerRadius = radius;
    image->raycastTarget = raycast;
    return image;
}

// Labels are not raycast targets, so a caption laid over a button does not catch the press meant
// for it.
engine::Text* Label(GameObject* object, const std::string& text, int size, Color color,
                    TextAnchor alignment = TextAnchor::MiddleLeft,
                    engine::FontStyle style = engine::FontStyle::Normal) {
    auto* label = object->AddComponent<engine::Text>();
    label->text = text;
    label->font = Theme::Font;
    label->fontSize = size;
    label->color = color;
    label->alignment = alignment;
    label->fontStyle = style;
    label->raycastTarget = false;
    return label;
}

GameObject* FilledButton(GameObject* parent, const char* name, const std::string& caption,
                         Color color) {
    // Comes back without a position or size. The caption is stretched over the button, so it
    // follows whatever size the caller sets afterwards.
    GameObject* button = Node(parent, name);
    Shape(button, color, Theme::WindowButtonRadius);
    button->AddComponent<engine::Button>();
    Label(Fill(Node(button, "Text")), caption, Theme::ButtonSize, Theme::PlayerText,
          TextAnchor::MiddleCenter);
    return button;
}

// An outline is an accent shape with the background laid over it, a line width inside.
GameObject* OutlineButton(GameObject* parent, const char* name, const std::string& caption,
                          Color accent, Color background) {
    GameObject* button = Node(parent, name);
    Shape(button, accent, Theme::WindowButtonRadius);
    button->AddComponent<engine::Button>();
    // The inner radius is smaller by the line width, which keeps the outline equally thick around
    // the corners. The background colour has to match what lies behind the button, or the inside
    // shows up as a patch.
    Shape(Fill(Node(button, "Inside"), Theme::OutlineWidth), background,
          Theme::WindowButtonRadius - Theme::OutlineWidth, false);
    Label(Fill(Node(button, "Text")), caption, Theme::ButtonSize, accent, TextAnchor::MiddleCenter);
    return button;
}

// A text sized to its wrapped height at the given width.
engine::Text* Paragraph(GameObject* parent, const char* name, const std::string& text, float x,
                        float yDown, float width) {
    // The height of 10 is a placeholder. The wrapped height depends on the width and the line
    // spacing, so both are set before it is measured.
    GameObject* object = PlaceTopLeft(Node(parent, name), x, yDown, width, 10.0f);
    engine::Text* label =
        Label(object, text, Theme::ChatTextSize, Theme::NpcText, TextAnchor::UpperLeft);
    label->lineSpacing = Theme::ChatLineSpacing;
    Rect(object)->SetSize({width, label->preferredHeight()});
    return label;
}

// A chat bubble sized to its text, growing from its bottom corner on the speaker's side.
GameObject* Bubble(GameObject* parent, const char* name, const std::string& author,
                   const std::string& text, bool player, float xSide, float yBottomDown,
                   float maxWidth) {
    // Works from the inside out: measure the text, make room for the name if there is one, then
    // size the bubble around both and pin it by its corner.
    GameObject* bubble = Node(parent, name);
    Shape(bubble, player ? Theme::PlayerBubble : Theme::NpcBubble, Theme::BubbleRadius);
    bubble->AddComponent<engine::CanvasGroup>();

    GameObject* body = Node(bubble, "Text");
    engine::Text* label = Label(body, text, Theme::ChatTextSize,
                                player ? Theme::PlayerText : Theme::NpcText, TextAnchor::UpperLeft);
    label->lineSpacing = Theme::ChatLineSpacing;
    // The text gets its natural width plus one unit of slack against rounding, up to the room
    // between the paddings. With 300 available, a text 200 wide gets 201 and one 500 wide gets 300
    // and wraps.
    const float textWidth =
        std::min(label->preferredWidth() + 1.0f, maxWidth - 2.0f * Theme::BubblePadX);
    // The width must be in place before the height is read, since it decides the line breaks; the
    // 10 is replaced further down.
    Rect(body)->SetSize({textWidth, 10.0f});
    const float textHeight = label->preferredHeight();

    float header = 0.0f;
    float width = textWidth;
    // Without an author the header stays 0, and the text starts right at the top padding.
    if (!author.empty()) {
        GameObject* nameObject = Node(bubble, "Name");
        engine::Text* nameLabel = Label(nameObject, author, Theme::NameSize, Theme::CrippleName,
                                        TextAnchor::UpperLeft, engine::FontStyle::Bold);
        // Reserves one line at 1.25 times the font size plus the gap to the text: a name size of
        // 20 would take 25 and the gap.
        header = static_cast<float>(Theme::NameSize) * 1.25f + Theme::NameGap;
        // A name longer than the message widens the bubble, under the same cap. The message keeps
        // its own measured width, so its line breaks and height stay valid.
        width = std::max(width, std::min(nameLabel->preferredWidth() + 1.0f,
                                         maxWidth - 2.0f * Theme::BubblePadX));
        PlaceTopLeft(nameObject, Theme::BubblePadX, Theme::BubblePadY, width, header);
    }
    PlaceTopLeft(body, Theme::BubblePadX, Theme::BubblePadY + header, textWidth, textHeight);

    const Vec2 size{width + 2.0f * Theme::BubblePadX,
                    header + textHeight + 2.0f * Theme::BubblePadY};
    RectTransform* rect = Rect(bubble);
    rect->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    // The pivot is the bottom right corner for the player and the bottom left for others. So xSide
    // is the bubble's right edge in the first case and its left edge in the second, and longer
    // texts grow upwards and away from that side.
    rect->SetPivot({player ? 1.0f : 0.0f, 0.0f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition({xSide, -yBottomDown});
    bubble->AddComponent<engine::Animator>(engine::AnimatorControllers::Bubble());
    return bubble;
}

// ---------------------------------------------------------------------------------------------
// The screen's behaviour: start the animations and echo what the widgets report.
// ---------------------------------------------------------------------------------------------

class GalleryDemo : public engine::ComponentOf<GalleryDemo> {
protected:
    // The paths are relative to the canvas and must match the names given to Node in the section
    // builders; renaming an object there means changing it here too.
    void Start() override {
        GameObject* root = gameObject();
        status = root->Find("TopBar/Status")->GetComponent<engine::Text>();
        // The two controllers use the name Show differently: the bubbles take it as a bool that
        // stays set, the panel as a trigger.
        for (const char* bubble : {"NpcBubble", "PlayerBubble"}) {
            root->Find(bubble)->GetComponent<engine::Animator>()->SetBool("Show", true);
        }
        root->Find("Panel")->GetComponent<engine::Animator>()->SetTrigger("Show");

        auto* confirm = root->Find("Buttons/Confirm")->GetComponent<engine::Button>();
        // The counter is raised before the call, so the first press reports 1.
        Subscribe(confirm->onClick, [this] { Report("Confirm", ++confirmClicks); });
        auto* reject = root->Find("Buttons/Reject")->GetComponent<engine::Button>();
        Subscribe(reject->onClick, [this] { Report("Reject", ++rejectClicks); });

        auto* sliderValue = root->Find("Controls/SliderValue")->GetComponent<engine::Text>();
        auto* slider = root->Find("Controls/Slider")->GetComponent<engine::Slider>();
        Subscribe(slider->onValueChanged, [sliderValue](float v) {
            // Adding a half before the cast rounds to the nearest percent, as the value is not
            // negative: 0.6 gives 60 and 0.666 gives 67.
            sliderValue->text = std::to_string(static_cast<int>(v * 100.0f + 0.5f)) + " %";
        });
        auto* toggleLabel = root->Find("Controls/Toggle/Label")->GetComponent<engine::Text>();
        auto* toggle = root->Find("Controls/Toggle")->GetComponent<engine::Toggle>();
        Subscribe(toggle->onValueChanged,
                  [toggleLabel](bool on) { toggleLabel->text = on ? "Sound on" : "Sound off"; });
        auto* dropdown = root->Find("Fields/Dropdown")->GetComponent<engine::Dropdown>();
        // The reported value is used directly as an index into the options, so the status shows
        // the option's own text.
        Subscribe(dropdown->onValueChanged, [this, dropdown](int v) {
            status->text = "Language: " + dropdown->options[static_cast<std::size_t>(v)];
        });
        auto* input = root->Find("Fields/InputField")->GetComponent<engine::InputField>();
        Subscribe(input->onEndEdit,
                  [this](const std::string& text) { status->text = "Typed: " + text; });
    }

private:
    // Replaces the whole status line, which the dropdown and the input field also write to, so the
    // latest event is the one shown.
    void Report(const char* what, int count) {
        status->text = std::string(what) + " pressed " + std::to_string(count) + "×";
    }

    // Null until Start has looked it up, which it does before subscribing the handlers that write
    // through it.
    engine::Text* status = nullptr;
    int confirmClicks = 0;
    int rejectClicks = 0;
};

// ---------------------------------------------------------------------------------------------
// Sections, top to bottom
// ---------------------------------------------------------------------------------------------

void BuildTopBar(GameObject* canvas) {
    GameObject* bar =
        PlaceTopLeft(Node(canvas, "TopBar"), 0.0f, 0.0f, Theme::CanvasWidth, Theme::TopBarHeight);
    Shape(bar, Theme::TopBar, 0.0f);
    // Centred vertically in the bar; a radius of half the size makes the square a circle.
    GameObject* avatar = PlaceTopLeft(Node(bar, "Avatar"), Theme::PanelMargin,
                                      (Theme::TopBarHeight - Theme::AvatarSize) * 0.5f,
                                      Theme::AvatarSize, Theme::AvatarSize);
    Shape(avatar, Theme::AccentMain, Theme::AvatarSize * 0.5f, false);
    Label(Fill(Node(avatar, "Initial")), "G", Theme::TitleSize, Theme::PlayerText,
          TextAnchor::MiddleCenter, engine::FontStyle::Bold);
    // Title and status share this left edge, 20 to the right of the avatar. The title covers 18 to
    // 60 from the top and the status 62 to 92, so a larger font needs these numbers changed as
    // well.
    const float textX = Theme::PanelMargin + Theme::AvatarSize + 20.0f;
    Label(PlaceTopLeft(Node(bar, "Title"), textX, 18.0f, 520.0f, 42.0f), "Widget gallery",
          Theme::TitleSize, Theme::CardText, TextAnchor::MiddleLeft, engine::FontStyle::Bold);
    Label(PlaceTopLeft(Node(bar, "Status"), textX, 62.0f, 520.0f, 30.0f), "online",
          Theme::StatusSize, Theme::Good);
}

float BuildParagraphs(GameObject* canvas, float y) {
    // Starts with a placeholder height, because the real one is known only after both paragraphs
    // have been measured.
    GameObject* card = PlaceTopLeft(Node(canvas, "Paragraphs"), kMargin, y, kColumn, 10.0f);
    Shape(card, Theme::Card, Theme::WindowRadius, false);
    const float pad = 24.0f;
    const float width = kColumn - 2.0f * pad;
    engine::Text* ru = Paragraph(card, "Russian", kRussian, pad, pad, width);
    const float ruHeight = ru->preferredHeight();
    engine::Text* en = Paragraph(card, "English", kEnglish, pad, pad + ruHeight + 16.0f, width);
    // Texts 60 and 90 high give 24 + 60 + 16 + 90 + 24 = 214.
    const float height = pad + ruHeight + 16.0f + en->preferredHeight() + pad;
    // The card grows downwards from its top-left corner, so the paragraphs already placed inside
    // do not move.
    Rect(card)->SetSize({kColumn, height});
    return y + height;
}

float BuildButtons(GameObject* canvas, float y) {
    GameObject* row =
        PlaceTopLeft(Node(canvas, "Buttons"), kMargin, y, kColumn, Theme::WindowButtonHeight);
    PlaceTopLeft(FilledButton(row, "Confirm", "Confirm", Theme::AccentMain), 0.0f, 0.0f, kHalf,
                 Theme::WindowButtonHeight);
    // The background passed in is the colour of the canvas behind the row, which makes the button
    // look hollow.
    PlaceTopLeft(OutlineButton(row, "Reject", "Reject", Theme::AccentMain, Theme::ChatBackground),
                 kHalf + 20.0f, 0.0f, kHalf, Theme::WindowButtonHeight);
    return y + Theme::WindowButtonHeight;
}

float BuildControls(GameObject* canvas, float y) {
    const float height = 56.0f;
    GameObject* row = PlaceTopLeft(Node(canvas, "Controls"), kMargin, y, kColumn, height);

    // Toggle: a rounded box with a filled mark while on, and its label.
    GameObject* toggleObject = PlaceTopLeft(Node(row, "Toggle"), 0.0f, 0.0f, kHalf, height);
    Shape(toggleObject, Color::Clear(), 0.0f);  // the whole row takes the tap
    // The box is 44 high in a row of 56, so an offset of 6 centres it.
    GameObject* box = PlaceTopLeft(Node(toggleObject, "Background"), 0.0f, 6.0f, 44.0f, 44.0f);
    Shape(box, Theme::AccentMain, 12.0f, false);
    Shape(Fill(Node(box, "Inside"), Theme::OutlineWidth), Theme::ChatBackground,
          12.0f - Theme::OutlineWidth, false);
    // An inset of 9 leaves a mark 26 across, with a ring of background between it and the outline.
    Shape(Fill(Node(box, "Checkmark"), 9.0f), Theme::AccentMain, 6.0f, false);
    Label(PlaceTopLeft(Node(toggleObject, "Label"), 60.0f, 0.0f, kHalf - 60.0f, height), "Sound on",
          Theme::ButtonSize, Theme::CardText);
    // Toggle gets no reference to its parts here, and neither do Slider, Dropdown, InputField and
    // ScrollRect below. In each case the named children are built first and the component is added
    // after them; keep both the names and that order when editing.
    auto* toggle = toggleObject->AddComponent<engine::Toggle>();
    // No event is raised, so GalleryDemo does not update the label at this point. The caption
    // above has to say "Sound on" by itself to agree with the state.
    toggle->SetIsOnWithoutNotify(true);

    // Slider: track, fill up to the value, round handle; the value to its right.
    const float sliderWidth = kHalf - 90.0f;
    // The slider ends 90 short of the column's right edge. The value label takes the last 60 of
    // that, which leaves a gap of 30 between them.
    GameObject* sliderObject =
        PlaceTopLeft(Node(row, "Slider"), kHalf + 20.0f, 0.0f, sliderWidth, height);
    Shape(sliderObject, Color::Clear(), 0.0f);
    GameObject* track = Node(sliderObject, "Background");
    RectTransform* trackRect = Rect(track);
    // Stretched across the full width at mid-height: the width delta of 0 adds nothing to the
    // parent's width, and the height is a plain 8.
    trackRect->SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    trackRect->SetSizeDelta({0.0f, 8.0f});
    trackRect->SetAnchoredPosition({0.0f, 0.0f});
    Shape(track, kTrack, 4.0f, false);
    GameObject* fillArea = Node(sliderObject, "Fill Area");
    RectTransform* fillAreaRect = Rect(fillArea);
    // The same rectangle as the track, so the fill lies exactly over it.
    fillAreaRect->SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    fillAreaRect->SetSizeDelta({0.0f, 8.0f});
    fillAreaRect->SetAnchoredPosition({0.0f, 0.0f});
    Shape(Fill(Node(fillArea, "Fill")), Theme::AccentMain, 4.0f, false);
    GameObject* handleArea = Fill(Node(sliderObject, "Handle Slide Area"));
    GameObject* handle = Node(handleArea, "Handle");
    // A radius of half the size makes the handle round; change the two together.
    Rect(handle)->SetSizeDelta({36.0f, 36.0f});
    Shape(handle, Theme::PlayerText, 18.0f, false);
    auto* slider = sliderObject->AddComponent<engine::Slider>();
    // Silent as well, so the "60 %" below is written by hand and must be changed along with this
    // value.
    slider->SetValueWithoutNotify(0.6f);
    Label(PlaceTopLeft(Node(row, "SliderValue"), kColumn - 60.0f, 0.0f, 60.0f, height), "60 %",
          Theme::StatusSize, Theme::MutedText, TextAnchor::MiddleRight);
    return y + height;
}

float BuildFields(GameObject* canvas, float y) {
    const float height = Theme::WindowButtonHeight;
    GameObject* row = PlaceTopLeft(Node(canvas, "Fields"), kMargin, y, kColumn, height);

    GameObject* dropdownObject = PlaceTopLeft(Node(row, "Dropdown"), 0.0f, 0.0f, kHalf, height);
    Shape(dropdownObject, kField, 18.0f);
    Label(Fill(Node(dropdownObject, "Label"), 0.0f), "", Theme::ButtonSize, Theme::CardText);
    // Moves only the left edge in, to keep the caption off the rounded border.
    Rect(dropdownObject->Find("Label"))->SetOffsetMin({20.0f, 0.0f});
    Label(PlaceTopLeft(Node(dropdownObject, "Arrow"), kHalf - 48.0f, 0.0f, 32.0f, height), "▾",
          Theme::ButtonSize, Theme::AccentMain, TextAnchor::MiddleCenter);
    auto* dropdown = dropdownObject->AddComponent<engine::Dropdown>();
    // The options come first, because the value is an index into them. The label was created empty
    // and gets its caption from the refresh, while the silent setter leaves the top bar's status
    // alone.
    dropdown->options = {"Русский", "English"};
    dropdown->SetValueWithoutNotify(0);
    dropdown->RefreshShownValue();

    GameObject* inputObject =
        PlaceTopLeft(Node(row, "InputField"), kHalf + 20.0f, 0.0f, kHalf, height);
    Shape(inputObject, kField, 18.0f);
    // Both texts occupy the same area, inset by 20 on the left and right; they differ only in
    // wording and colour.
    for (const char* part : {"Text", "Placeholder"}) {
        GameObject* text = Fill(Node(inputObject, part));
        Rect(text)->SetOffsetMin({20.0f, 0.0f});
        Rect(text)->SetOffsetMax({-20.0f, 0.0f});
        // Wrapping the literal in std::string makes this compare the characters; comparing two
        // const char pointers would compare addresses.
        Label(text, part == std::string("Text") ? "" : "Your name…", Theme::ButtonSize,
              part == std::string("Text") ? Theme::CardText : Theme::MutedText);
    }
    inputObject->AddComponent<engine::InputField>()->characterLimit = 24;
    return y + height;
}

float BuildListAndChat(GameObject* canvas, float y) {
    const float height = 300.0f;
    // The scrolling list on the left.
    GameObject* list = PlaceTopLeft(Node(canvas, "List"), kMargin, y, kHalf, height);
    Shape(list, Theme::Card, Theme::BubbleRadius);
    // The mask sits on this inner area, so rows are cut off 12 inside the card's edge and do not
    // run over its rounded corners.
    GameObject* viewport = Fill(Node(list, "Viewport"), 12.0f);
    viewport->AddComponent<engine::RectMask2D>();
    // Invisible but still a raycast target, so a drag that starts in the gap between two rows also
    // hits the list.
    Shape(viewport, Color::Clear(), 0.0f);
    GameObject* content = Node(viewport, "Content");
    RectTransform* contentRect = Rect(content);
    // The content spans the viewport's width and hangs from its top edge. With the pivot at the
    // top, the height the fitter gives it extends downwards and the first row stays in place.
    contentRect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    contentRect->SetPivot({0.5f, 1.0f});
    contentRect->SetSizeDelta({0.0f, 0.0f});
    auto* column = content->AddComponent<engine::VerticalLayoutGroup>();
    column->spacing = 8.0f;
    // Rows keep their preferred height instead of being stretched to share out spare room.
    column->childForceExpandHeight = false;
    content->AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    // Twelve rows of 56 with eleven gaps of 8 come to 760, against 276 visible in the viewport, so
    // there is something to scroll. Odd rows get the Russian caption and even ones the English,
    // which puts both alphabets in the list.
    for (int i = 1; i <= 12; ++i) {
        const std::string name = "Item " + std::to_string(i);
        GameObject* item = Node(content, name.c_str());
        Shape(item, Theme::Divider, 14.0f);
        item->AddComponent<engine::LayoutElement>()->preferredHeightValue = 56.0f;
        GameObject* text = Fill(Node(item, "Text"));
        Rect(text)->SetOffsetMin({18.0f, 0.0f});
        Label(text, (i % 2 ? "Запись " : "Entry ") + std::to_string(i), Theme::ChatTextSize - 4,
              Theme::CardText);
    }
    list->AddComponent<engine::ScrollRect>();

    // A chat corner on the right: a rotated line behind two bubbles.
    const float x0 = kMargin + kHalf + 20.0f;
    // Created before the bubbles, since later siblings are drawn on top.
    GameObject* line =
        PlaceTopLeft(Node(canvas, "Line"), x0 + 10.0f, y + height - 40.0f, kHalf - 20.0f, 4.0f);
    Shape(line, Theme::AccentMain, 2.0f, false);
    line->transform()->localRotationZ = 18.0f;
    // Both are direct children of the canvas, where GalleryDemo looks for them. One grows right
    // from x0 and the other left from x0 + kHalf, and the limit of kHalf keeps both out of the
    // list's half.
    Bubble(canvas, "NpcBubble", "Cripple", "Ты видел это?", false, x0, y + 110.0f, kHalf);
    Bubble(canvas, "PlayerBubble", "", "Yes. On my way.", true, x0 + kHalf, y + 200.0f, kHalf);
    return y + height;
}

void BuildPanel(GameObject* canvas, float y) {
    // The last section, so there is no bottom edge to return. The outline is made as in
    // OutlineButton, with the card colour laid inside the accent shape.
    GameObject* panel = PlaceTopLeft(Node(canvas, "Panel"), kMargin, y, kColumn, 96.0f);
    Shape(panel, Theme::AccentMain, Theme::WindowRadius);
    panel->AddComponent<engine::CanvasGroup>();
    Shape(Fill(Node(panel, "Inside"), Theme::OutlineWidth), Theme::Card,
          Theme::WindowRadius - Theme::OutlineWidth, false);
    Label(Fill(Node(panel, "Text")), "Animated panel · анимация", Theme::ButtonSize,
          Theme::CardText, TextAnchor::MiddleCenter);
    panel->AddComponent<engine::Animator>(engine::AnimatorControllers::Panel());
}

}  // namespace

void BuildGalleryScene() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    // The first child, so the sections are drawn over it, and not a raycast target.
    Shape(Fill(Node(canvas, "Background")), Theme::ChatBackground, 0.0f, false);

    BuildTopBar(canvas);
    const float gap = 24.0f;
    // From here y is the top of the next section. The paragraphs take their height from the text,
    // so a longer text pushes down what follows and no later position needs editing.
    float y = Theme::TopBarHeight + gap;
    y = BuildParagraphs(canvas, y) + gap;
    y = BuildButtons(canvas, y) + gap;
    y = BuildControls(canvas, y) + gap;
    y = BuildFields(canvas, y) + gap;
    y = BuildListAndChat(canvas, y) + gap;
    BuildPanel(canvas, y);
    // Added after the sections, so the objects its Start looks up already exist.
    canvas->AddComponent<GalleryDemo>();
}

void RegisterGalleryScene() {
    // Code that loads the scene has to use this same name.
    engine::SceneManager::Register("Gallery", BuildGalleryScene);
}

}  // namespace game
