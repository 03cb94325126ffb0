#include "scenes/ChatPanels.h"

#include <string>

#include "cheats/Cheats.h"
#include "common/StringIds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "quest/MessageList.h"
#include "quest/PrintingTextAnimation.h"
#include "quest/Quest.h"
#include "scenes/SceneKit.h"
#include "scenes/Theme.h"
#include "ui/LastSeenLabel.h"

namespace game::scenekit {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vec2;

namespace {

constexpr int kOnline = 3303;
using StringIds::kOffline;
using StringIds::kSkip;
constexpr int kStart = 3306;
constexpr int kTyping = 3307;
constexpr int kPuzzlePrompt = 3308;
constexpr int kSaved = 3331;
constexpr int kMagpieName = 3320;
constexpr int kOperatorName = 3321;

// Reply buttons hold up to two lines of a long reply inside the bottom panel, with room above
// and below them: the two buttons share the panel's height less a thin margin and their gap.
constexpr int kReplyTextSize = 22;
constexpr float kReplyMargin = 6.0f;
constexpr float kReplyGap = 10.0f;
constexpr float kReplyHeight = (Theme::BottomPanelHeight - 2 * kReplyMargin - kReplyGap) / 2;
constexpr float kReplyTextInset = 10.0f;

void MakeAvatar(GameObject* bar, const char* name, int nameId, Color accent,
                const char* avatarName) {
    GameObject* avatar = Place(Node(bar, avatarName), {0, 0.5f}, {0, 0.5f}, {24, 0},
                               {Theme::AvatarSize, Theme::AvatarSize});
    AddImage(avatar, accent, Theme::AvatarSize / 2);
    GameObject* inner = Fill(Node(avatar, "Face"), 3, 3, 3, 3);
    AddImage(inner, Theme::NpcBubble, Theme::AvatarSize / 2 - 3);
    TextStyle initial;
    initial.size = 34;
    initial.color = accent;
    initial.style = engine::FontStyle::Bold;
    std::string first = Str(nameId);
    // The first letter of the contact's name, whole UTF-8 sequence.
    std::size_t length = 1;
    if (!first.empty()) {
        const auto lead = static_cast<unsigned char>(first[0]);
        length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    }
    AddText(Fill(Node(inner, "Initial")), first.substr(0, length), initial);

    const float left = 24 + Theme::AvatarSize + 18;
    GameObject* title = Place(Node(bar, name), {0, 0.5f}, {0, 0}, {left, 0}, {380, 42});
    TextStyle titleStyle;
    titleStyle.size = Theme::TitleSize;
    titleStyle.style = engine::FontStyle::Bold;
    titleStyle.alignment = TextAnchor::LowerLeft;
    titleStyle.wrap = false;
    AddLocalizedText(title, nameId, titleStyle);
}

GameObject* MakeStatus(GameObject* bar, const char* name, int textId, Color dot,
                       bool lastSeen = false) {
    const float left = 24 + Theme::AvatarSize + 18;
    GameObject* status = Place(Node(bar, name), {0, 0.5f}, {0, 1}, {left, -4}, {380, 30});
    GameObject* mark = Place(Node(status, "Dot"), {0, 0.5f}, {0, 0.5f}, {0, 0}, {12, 12});
    AddImage(mark, dot, 6);
    TextStyle style;
    style.size = Theme::StatusSize;
    style.color = Theme::MutedText;
    style.alignment = TextAnchor::MiddleLeft;
    style.wrap = false;
    GameObject* label = Fill(Node(status, "Label"), 20, 0, 0, 0);
    if (lastSeen) {
        AddText(label, Str(textId), style);
        label->AddComponent<LastSeenLabel>(textId);
    } else {
        AddLocalizedText(label, textId, style);
    }
    return status;
}

GameObject* MakeIconButton(GameObject* bar, const char* name, const char* glyph, float right) {
    GameObject* object = Place(Node(bar, name), {1, 0.5f}, {1, 0.5f}, {-right, 0},
                               {Theme::TopBarIconSize, Theme::TopBarIconSize});
    AddImage(object, Theme::TopBar, Theme::TopBarIconSize / 2, true);
    AddButton(object);
    TextStyle style;
    style.size = 34;
    style.color = Theme::Icon;
    style.wrap = false;
    AddText(Fill(Node(object, "Icon")), glyph, style);
    return object;
}

GameObject* BottomPanel(GameObject* quest, const char* name) {
    return Strip(Node(quest, name), false, Theme::BottomPanelHeight);
}

}  // namespace

namespace {
constexpr float kIconStep = Theme::TopBarIconSize + 4;
constexpr Vec2 kKarmaPillSize{84, 44};
}  // namespace

float TopBarControlsLeft() {
    return Theme::CanvasWidth - (16 + 3 * kIconStep) - kKarmaPillSize.x;
}

void MakeTopBar(GameObject* quest, Quest* controller) {
    GameObject* bar = Strip(Node(quest, "TopPanel"), true, Theme::TopBarHeight);
    AddImage(bar, Theme::TopBar, 0, true);
    AddImage(Strip(Node(bar, "Divider"), false, 1), Theme::Divider);

    MakeAvatar(bar, "MagpieName", kMagpieName, Theme::AccentMain, "MagpieAvatar");
    MakeAvatar(bar, "OperatorName", kOperatorName, Theme::AccentBonus, "OperatorAvatar");
    MakeStatus(bar, "StatusOnline", kOnline, Theme::Good);
    MakeStatus(bar, "StatusOffline", kOffline, Theme::Danger, true)->SetActive(false);
    // Who has spoken in the chapter, once there is more than one; the chat fills it in.
    const float left = 24 + Theme::AvatarSize + 18;
    const float step = kIconStep;
    TextStyle participants;
    participants.size = Theme::StatusSize;
    participants.color = Theme::MutedText;
    participants.alignment = TextAnchor::MiddleLeft;
    participants.wrap = false;
    AddText(Place(Node(bar, "Participants"), {0, 0.5f}, {0, 1}, {left, -26},
                  {Theme::CanvasWidth - left - 16 - 3 * step, 28}),
            "", participants)
        ->gameObject()
        ->SetActive(false);

    auto* exit =
        MakeIconButton(bar, "ExitButton", "\xE2\x9C\x95", 16)->GetComponent<engine::Button>();
    auto* achievements = MakeIconButton(bar, "AchievementsButton", "\xE2\x98\x86", 16 + step)
                             ->GetComponent<engine::Button>();
    auto* settings = MakeIconButton(bar, "SettingsButton", "\xE2\x9A\x99", 16 + 2 * step)
                         ->GetComponent<engine::Button>();
    controller->Subscribe(exit->onClick, [controller] { controller->ExitToMainMenu(); });
    controller->Subscribe(achievements->onClick,
                          [controller] { controller->ShowAchievementWindow(); });
    controller->Subscribe(settings->onClick, [controller] { controller->ShowSettings(); });

    // The developer's karma read-out; only there in developer mode.
    GameObject* cheats = Place(Node(bar, "CheatsButton"), {1, 0.5f}, {1, 0.5f},
                               {-(16 + 3 * step), 0}, kKarmaPillSize);
    AddImage(cheats, Theme::Danger.WithAlpha(0.25f), 22, true);
    AddButton(cheats);
    TextStyle karma;
    karma.size = 22;
    karma.color = Theme::Danger;
    karma.style = engine::FontStyle::Bold;
    karma.wrap = false;
    AddText(Fill(Node(cheats, "Karma")), "0", karma);
    cheats->SetActive(Cheats::IsEnabled());
}

void MakeReplyButtons(GameObject* quest, Quest* controller, engine::AudioSource* tick,
                      Color accent) {
    GameObject* panel = BottomPanel(quest, "ButtonsPanel");
    auto* group = panel->AddComponent<engine::VerticalLayoutGroup>();
    group->padding = {Theme::PanelMargin, Theme::PanelMargin, kReplyMargin, kReplyMargin};
    group->spacing = kReplyGap;
    group->childAlignment = TextAnchor::MiddleCenter;
    group->childControlWidth = true;
    group->childControlHeight = true;
    group->childForceExpandWidth = true;
    group->childForceExpandHeight = false;

    const char* names[] = {"FirstChoiceButton", "SecondChoiceButton"};
    for (int i = 0; i < 2; ++i) {
        engine::Button* button = MakeButton(panel, names[i], accent, 26, true, Theme::BottomPanel);
        auto* size = button->gameObject()->AddComponent<engine::LayoutElement>();
        size->preferredHeightValue = kReplyHeight;
        size->minHeightValue = kReplyHeight;
        TextStyle style;
        style.size = kReplyTextSize;
        style.color = Theme::NpcText;
        style.lineSpacing = 1.0f;
        AddText(Fill(Node(button->gameObject(), "Text"), 46, kReplyTextInset, 46, kReplyTextInset),
                "", style);
        // The key that picks this reply, small in the corner, for a player at a keyboard.
        TextStyle key;
        key.size = Theme::StatusSize;
        key.style = engine::FontStyle::Bold;
        key.color = accent.WithAlpha(0.6f);
        key.wrap = false;
        AddText(Place(Node(button->gameObject(), "Key"), {0, 0.5f}, {0, 0.5f}, {18, 0}, {24, 32}),
                std::to_string(i + 1), key);
        if (i == 0) {
            controller->Subscribe(button->onClick, [controller, tick] {
                tick->Play();
                controller->ChooseFirstOption();
            });
        } else {
            controller->Subscribe(button->onClick, [controller, tick] {
                tick->Play();
                controller->ChooseSecondOption();
            });
        }
    }
    panel->SetActive(false);
}

void MakeTypingPanel(GameObject* quest) {
    GameObject* panel = BottomPanel(quest, "PrintingPanel");
    GameObject* bubble =
        Place(Node(panel, "Bubble"), {0, 1}, {0, 1}, {Theme::PanelMargin, -22}, {104, 56});
    AddImage(bubble, Theme::NpcBubble, 28);
    TextStyle dots;
    dots.size = 40;
    dots.style = engine::FontStyle::Bold;
    dots.color = Theme::MutedText;
    dots.alignment = TextAnchor::MiddleLeft;
    dots.wrap = false;
    GameObject* label = Fill(Node(bubble, "Dots"), 30, 18, 10, 0);
    AddText(label, "...", dots);
    label->AddComponent<PrintingTextAnimation>();

    TextStyle typing;
    typing.size = Theme::SystemSize;
    typing.style = engine::FontStyle::Italic;
    typing.color = Theme::MutedText;
    typing.alignment = TextAnchor::MiddleLeft;
    typing.wrap = false;
    // The chat names who is typing here; the label is its to set.
    AddText(Place(Node(panel, "Label"), {0, 1}, {0, 1}, {Theme::PanelMargin + 120, -22},
                  {Theme::CanvasWidth - Theme::PanelMargin * 2 - 120, 56}),
            Str(kTyping), typing);
    panel->SetActive(false);
}

void MakeWaitingPanel(GameObject* quest, Quest* controller, Color accent) {
    GameObject* panel = BottomPanel(quest, "WaitingPanel");
    TextStyle countdown;
    countdown.size = Theme::CountdownSize;
    countdown.style = engine::FontStyle::Bold;
    countdown.wrap = false;
    AddText(Place(Node(panel, "Text"), {0.5f, 1}, {0.5f, 1}, {0, -18}, {600, 72}), "00:00",
            countdown);
    GameObject* skip = Place(Node(panel, "SkipButton"), {0.5f, 0}, {0.5f, 0}, {0, 18}, {260, 56});
    AddImage(skip, accent.WithAlpha(0.12f), 28, true);
    auto* button = AddButton(skip);
    TextStyle label;
    label.size = Theme::ButtonSize;
    label.color = accent;
    label.wrap = false;
    AddLocalizedText(Fill(Node(skip, "Text")), kSkip, label);
    controller->Subscribe(button->onClick, [controller] { controller->SkipWaiting(); });
    panel->SetActive(false);
}

void MakeMinigamePanel(GameObject* quest, Quest* controller, Color accent) {
    GameObject* panel = BottomPanel(quest, "StartMinigamePanel");
    TextStyle prompt;
    prompt.size = 26;
    prompt.color = Theme::NpcText;
    AddLocalizedText(Place(Node(panel, "Text"), {0.5f, 1}, {0.5f, 1}, {0, -14}, {660, 64}),
                     kPuzzlePrompt, prompt);
    engine::Button* start = MakeButton(panel, "StartButton", accent, 32, false, accent);
    Place(start->gameObject(), {0.5f, 0}, {0.5f, 0}, {0, 20}, {320, 64});
    TextStyle label;
    label.size = Theme::ButtonSize;
    label.style = engine::FontStyle::Bold;
    label.color = Theme::ChatBackground;
    AddLocalizedText(Fill(Node(start->gameObject(), "Text")), kStart, label);
    controller->Subscribe(start->onClick, [controller] { controller->ShowMinigame(); });
    panel->SetActive(false);
}

void MakeBackground(GameObject* quest, const char* name, Color colour) {
    AddImage(Fill(Node(quest, name)), colour);
}

MessageList* MakeChat(GameObject* quest) {
    GameObject* chat =
        Fill(Node(quest, "Chat"), 0, Theme::BottomPanelHeight, 0, Theme::TopBarHeight);
    AddImage(chat, Color::Clear(), 0, true);
    chat->AddComponent<engine::RectMask2D>();
    auto* scroll = chat->AddComponent<engine::ScrollRect>();
    AddSound(chat, Theme::MessageSound, "Sounds");

    GameObject* messages = Node(chat, "Messages");
    RectTransform* content = Rect(messages);
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 0});
    // The side margins live on the content, so 80 % of its width is 80 % of the chat's.
    content->SetSizeDelta({-2 * Theme::BubbleMargin, Theme::ListPadding});
    content->SetAnchoredPosition({0, 0});
    scroll->SetViewport(Rect(chat));
    scroll->SetContent(content);
    scroll->scrollSensitivity = Theme::ChatWheelStep;

    // Over the bottom of the chat while the player reads back and new lines come in.
    GameObject* pill = Place(Node(chat, "NewMessagesPill"), {0.5f, 0}, {0.5f, 0},
                             {0, Theme::PillMargin}, {Theme::PillWidth, Theme::PillHeight});
    AddImage(pill, Theme::AccentMain, Theme::PillHeight / 2, true);
    AddButton(pill);
    TextStyle pillLabel;
    pillLabel.size = Theme::SmallButtonSize;
    pillLabel.style = engine::FontStyle::Bold;
    pillLabel.color = Theme::ChatBackground;
    pillLabel.wrap = false;
    AddText(Fill(Node(pill, "Text")), "", pillLabel);

    auto* list = chat->AddComponent<MessageList>();
    list->Spacing = Theme::ListSpacing;
    list->Padding = Theme::ListPadding;
    GameObject* samples = Place(Node(quest, "Samples"), {0, 0}, {0, 1}, {2000, 2000},
                                {Theme::CanvasWidth - 2 * Theme::BubbleMargin, 100});
    list->Samples = Rect(samples);
    return list;
}

constexpr float kSavedWidth = 180.0f;

void MakeSavedNotice(GameObject* quest) {
    // In the top bar, left of its icons: over the chat it would hide a bubble's first line.
    const float icons = 16 + 3 * (Theme::TopBarIconSize + 4);
    GameObject* notice = Place(Node(quest, "SavedNotice"), {1, 1}, {1, 0.5f},
                               {-icons, -Theme::TopBarHeight / 2}, {kSavedWidth, 44});
    AddImage(notice, Theme::Card, 22);
    notice->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    TextStyle label;
    label.size = Theme::SmallButtonSize;
    label.style = engine::FontStyle::Bold;
    label.color = Theme::Good;
    label.wrap = false;
    AddLocalizedText(Fill(Node(notice, "Text")), kSaved, label);
    notice->SetActive(false);
}

}  // namespace game::scenekit
