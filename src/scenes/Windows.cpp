#include "scenes/Windows.h"

#include "common/StringIds.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllers.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "scenes/SceneKit.h"
#include "scenes/Theme.h"
#include "ui/DialogueAnimator.h"
#include "ui/DialogueUI.h"
#include "ui/RateMyAppUI.h"

namespace game::scenekit {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vec2;

namespace {

constexpr int kYes = 3300;
constexpr int kNo = 3301;
using StringIds::kClose;
constexpr int kRateCaption = 3310;
constexpr int kRateMessage = 3311;
constexpr int kRate = 3312;
constexpr int kNoThanks = 3313;
constexpr int kLater = 3314;

}  // namespace

// The shared frame of a window: the blocker, the card with its caption and message, the
// swing sound and the show/hide animation. Returns the card's "Buttons" row.
GameObject* MakeWindowFrame(GameObject* root, int captionId, int messageId, bool stackedButtons) {
    AddImage(Fill(Node(root, "BlockingPanel")), Theme::Blocker, 0, true);

    GameObject* card =
        Place(Node(root, "Window"), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {Theme::WindowWidth, 300});
    AddImage(card, Theme::Card, Theme::WindowRadius, true);
    card->AddComponent<engine::CanvasGroup>();
    auto* column = card->AddComponent<engine::VerticalLayoutGroup>();
    column->padding = {Theme::WindowPadding, Theme::WindowPadding, Theme::WindowPadding,
                       Theme::WindowPadding};
    column->spacing = 20;
    column->childControlWidth = true;
    column->childControlHeight = true;
    column->childForceExpandWidth = true;
    column->childForceExpandHeight = false;
    card->AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;

    TextStyle caption;
    caption.size = Theme::CaptionSize;
    caption.style = engine::FontStyle::Bold;
    caption.color = Theme::CardText;
    GameObject* header = Node(card, "Header");
    if (captionId) {
        AddLocalizedText(header, captionId, caption);
    } else {
        AddText(header, "", caption);
    }
    TextStyle body;
    body.size = Theme::WindowTextSize;
    body.color = ThemeColor(0xB8C4CF);
    body.lineSpacing = 1.15f;
    GameObject* message = Node(card, "Message");
    if (messageId) {
        AddLocalizedText(message, messageId, body);
    } else {
        AddText(message, "", body);
    }

    GameObject* buttons = Node(card, "Buttons");
    if (stackedButtons) {
        auto* row = buttons->AddComponent<engine::VerticalLayoutGroup>();
        row->spacing = 12;
        row->childControlWidth = true;
        row->childControlHeight = true;
        row->childForceExpandWidth = true;
        row->childForceExpandHeight = false;
    } else {
        auto* row = buttons->AddComponent<engine::HorizontalLayoutGroup>();
        row->spacing = 16;
        row->childControlWidth = true;
        row->childControlHeight = true;
        row->childForceExpandWidth = true;
        row->childForceExpandHeight = true;
        buttons->AddComponent<engine::LayoutElement>()->preferredHeightValue =
            Theme::WindowButtonHeight;
    }
    card->SetActive(false);

    AddSound(Node(root, "SwingSound"), Theme::SwingSound, "Sounds");
    root->AddComponent<engine::Animator>()->runtimeAnimatorController =
        engine::AnimatorControllers::Window();
    root->AddComponent<DialogueAnimator>();
    return buttons;
}

engine::Button* MakeWindowButton(GameObject* row, const char* name, int textId, Color accent,
                                 bool outline) {
    engine::Button* button =
        MakeButton(row, name, accent, Theme::WindowButtonRadius, outline, Theme::Card);
    auto* size = button->gameObject()->AddComponent<engine::LayoutElement>();
    size->preferredHeightValue = Theme::WindowButtonHeight;
    size->flexibleWidthValue = 1;
    TextStyle label;
    label.size = Theme::ButtonSize;
    label.style = engine::FontStyle::Bold;
    label.color = outline ? accent : Theme::ChatBackground;
    label.wrap = false;
    AddLocalizedText(Fill(Node(button->gameObject(), "Text"), 12, 0, 12, 0), textId, label);
    return button;
}

void MakeYesNoWindow(GameObject* quest, Color accent) {
    GameObject* root = Fill(Node(quest, "YesNoDialogueUI"));
    GameObject* buttons = MakeWindowFrame(root, 0, 0, false);
    auto* dialogue = root->AddComponent<DialogueUI>();
    engine::Button* confirm = MakeWindowButton(buttons, "Confirm", kYes, accent, false);
    engine::Button* reject = MakeWindowButton(buttons, "Reject", kNo, accent, true);
    engine::Button* close = MakeWindowButton(buttons, "Close", kClose, accent, false);
    dialogue->Subscribe(confirm->onClick, [dialogue] { dialogue->Yes(); });
    dialogue->Subscribe(reject->onClick, [dialogue] { dialogue->No(); });
    dialogue->Subscribe(close->onClick,
                        [dialogue] { dialogue->CloseDialogue(DialogueUI::DialogueResult::Ok); });
}

void MakeRatePrompt(GameObject* quest, Color accent) {
    GameObject* root = Fill(Node(quest, "RateMyAppUI"));
    GameObject* buttons = MakeWindowFrame(root, kRateCaption, kRateMessage, true);
    auto* rate = root->AddComponent<RateMyAppUI>();
    engine::Button* yes = MakeWindowButton(buttons, "Rate", kRate, accent, false);
    engine::Button* later = MakeWindowButton(buttons, "Later", kLater, accent, true);
    engine::Button* never =
        MakeWindowButton(buttons, "NoThanks", kNoThanks, Theme::MutedText, true);
    rate->Subscribe(yes->onClick, [rate] { rate->Rate(); });
    rate->Subscribe(later->onClick, [rate] { rate->RemindMeLater(); });
    rate->Subscribe(never->onClick, [rate] { rate->NoThanks(); });
}

}  // namespace game::scenekit
