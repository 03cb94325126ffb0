#include "scenes/QuestScene.h"

#include <string>
#include <utility>
#include <vector>

#include "achievements/AchievementsSetup.h"
#include "achievements/StoryChapters.h"
#include "app/GameApplication.h"
#include "cheats/Cheats.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllers.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "quest/ChatUI.h"
#include "quest/MessageList.h"
#include "quest/MessageUI.h"
#include "quest/Music.h"
#include "quest/MusicMixer.h"
#include "quest/PrintingTextAnimation.h"
#include "quest/Quest.h"
#include "save/GameStatusSave.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "scenes/Theme.h"
#include "story/Dialogue.h"
#include "ui/Localizer.h"
#include "story/StringsProject.h"
#include "ui/DialogueAnimator.h"
#include "ui/DialogueUI.h"
#include "ui/ImageFader.h"
#include "ui/LastSeenLabel.h"
#include "ui/RateMyAppUI.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vec2;

// UI strings of the chat scene.
constexpr int kYes = 3300;
constexpr int kNo = 3301;
constexpr int kClose = 3302;
constexpr int kOnline = 3303;
constexpr int kOffline = 3304;
constexpr int kSkip = 3305;
constexpr int kStart = 3306;
constexpr int kTyping = 3307;
constexpr int kPuzzlePrompt = 3308;
constexpr int kRateCaption = 3310;
constexpr int kRateMessage = 3311;
constexpr int kRate = 3312;
constexpr int kNoThanks = 3313;
constexpr int kLater = 3314;
constexpr int kMagpieName = 3320;
constexpr int kOperatorName = 3321;
constexpr int kCrippleName = 3322;
constexpr int kPlumpyName = 3323;
constexpr int kDictophoneName = 3324;
constexpr int kBlondeName = 3325;
constexpr int kBikerName = 3326;
constexpr int kSomebodyName = 3327;

// Reply buttons hold up to two lines of a long reply inside the bottom panel.
constexpr int kReplyTextSize = 24;

std::string Str(int id) {
    return GameApplication::Strings ? GameApplication::Strings->GetById(id) : std::string();
}

// ---------------------------------------------------------------------------------------------
// Building blocks
// ---------------------------------------------------------------------------------------------

using scenekit::AddButton;
using scenekit::AddImage;
using scenekit::AddText;
using scenekit::Fill;
using scenekit::MakeButton;
using scenekit::Node;
using scenekit::Place;
using scenekit::Rect;
using scenekit::Strip;
using scenekit::TextStyle;

// A label that follows the language: the string is shown now when the table is loaded, and the
// Localizer keeps it current.
engine::Text* AddLocalizedText(GameObject* object, int id, const TextStyle& style) {
    engine::Text* text = AddText(object, Str(id), style);
    object->AddComponent<Localizer>(id);
    return text;
}

engine::AudioMixerGroup* Group(const char* name) {
    return engine::AudioMixer::Main().FindGroup(name);
}

engine::AudioSource* AddSound(GameObject* object, const char* clip, const char* group) {
    auto* source = object->AddComponent<engine::AudioSource>();
    source->clip = engine::AudioClip::Load(clip);
    source->outputAudioMixerGroup = Group(group);
    return source;
}

// ---------------------------------------------------------------------------------------------
// Music: one group per mood under "Music", a snapshot per mood, looping tracks on a persistent
// object so the music runs on across scenes.
// ---------------------------------------------------------------------------------------------

struct MoodTrack {
    const char* group;
    const char* clip;
};
constexpr MoodTrack kMoods[] = {
    {"Calm", Theme::CalmTrack},
    {"CalmBonus", Theme::CalmBonusTrack},
    {"Dynamic", Theme::DynamicTrack},
    {"Scary", Theme::ScaryTrack},
};

engine::AudioMixerSnapshot* Snapshot(const char* name, const char* audible) {
    engine::AudioMixer& mixer = engine::AudioMixer::Main();
    if (engine::AudioMixerSnapshot* existing = mixer.FindSnapshot(name)) {
        return existing;
    }
    std::vector<std::pair<std::string, float>> weights;
    for (const MoodTrack& mood : kMoods) {
        weights.emplace_back(mood.group,
                             audible && std::string(audible) == mood.group ? 1.0f : 0.0f);
    }
    return mixer.AddSnapshot(name, weights);
}

void SetUpMusic(MusicMixer* musicMixer) {
    engine::AudioMixer& mixer = engine::AudioMixer::Main();
    engine::AudioMixerGroup* music = mixer.FindGroup("Music");
    for (const MoodTrack& mood : kMoods) {
        mixer.AddGroup(mood.group, music);
    }
    musicMixer->NoMusicSnapshot = Snapshot("NoMusic", nullptr);
    musicMixer->CalmSnapshot = Snapshot("Calm", "Calm");
    musicMixer->CalmBonusSnapshot = Snapshot("CalmBonus", "CalmBonus");
    musicMixer->DynamicSnapshot = Snapshot("Dynamic", "Dynamic");
    musicMixer->ScarySnapshot = Snapshot("Scary", "Scary");

    if (Music::instance) {
        return;  // the tracks play on from an earlier scene
    }
    GameObject* player = GameObject::Create("Music");
    player->AddComponent<Music>();
    for (const MoodTrack& mood : kMoods) {
        GameObject* track = GameObject::Create(mood.group, player);
        engine::AudioSource* source = AddSound(track, mood.clip, mood.group);
        source->loop = true;
        source->volume = Theme::MusicVolume;
        source->playOnAwake = true;
    }
}

// ---------------------------------------------------------------------------------------------
// Bubble templates
// ---------------------------------------------------------------------------------------------

enum class Side { Left, Right, Centre };

struct BubbleLook {
    const char* name;
    Side side = Side::Left;
    int nameId = 0;  // 0: no header
    Color nameColor = Theme::AccentMain;
    Color fill = Theme::NpcBubble;
    Color textColor = Theme::NpcText;
    const char* font = Theme::Font;
    int textSize = Theme::ChatTextSize;
    engine::FontStyle textStyle = engine::FontStyle::Normal;
};

MessageUI* MakeBubble(GameObject* templates, const BubbleLook& look) {
    GameObject* bubble = Node(templates, look.name);
    const bool centre = look.side == Side::Centre;
    // Bubbles hang from the top of the list; the pivot sits on the speaker's side so that the
    // appear animation grows out of that corner.
    const float x = look.side == Side::Left ? 0.0f : look.side == Side::Right ? 1.0f : 0.5f;
    Place(bubble, {x, 1}, {x, 1}, {0, 0}, {200, 60});

    if (!centre) {
        AddImage(bubble, look.fill, Theme::BubbleRadius);
        // A small tail at the top corner on the speaker's side.
        GameObject* tail = Node(bubble, "Tail");
        tail->AddComponent<engine::LayoutElement>()->ignoreLayout = true;
        Place(tail, {x, 1}, {0.5f, 0.5f}, {look.side == Side::Left ? 6.0f : -6.0f, -14.0f},
              {Theme::TailSize * 2, Theme::TailSize * 2});
        tail->transform()->localRotationZ = 45.0f;
        AddImage(tail, look.fill, 3.0f);
        tail->SetAsFirstSibling();
    }

    auto* group = bubble->AddComponent<engine::VerticalLayoutGroup>();
    const float padX = centre ? 0.0f : Theme::BubblePadX;
    const float padY = centre ? Theme::SystemPadY : Theme::BubblePadY;
    group->padding = {padX, padX, padY, padY};
    group->spacing = Theme::NameGap;
    group->childAlignment =
        centre ? TextAnchor::UpperCenter
               : (look.side == Side::Right ? TextAnchor::UpperRight : TextAnchor::UpperLeft);
    group->childControlWidth = false;
    group->childControlHeight = false;
    group->childForceExpandWidth = false;
    group->childForceExpandHeight = false;
    auto* fitter = bubble->AddComponent<engine::ContentSizeFitter>();
    fitter->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;

    if (look.nameId != 0) {
        GameObject* header = Node(bubble, "Header");
        Place(header, {0, 1}, {0, 1}, {0, 0}, {100, 30});
        TextStyle nameStyle;
        nameStyle.size = Theme::NameSize;
        nameStyle.color = look.nameColor;
        nameStyle.style = engine::FontStyle::Bold;
        nameStyle.alignment = TextAnchor::UpperLeft;
        nameStyle.wrap = false;
        AddLocalizedText(header, look.nameId, nameStyle);
        auto* headerFit = header->AddComponent<engine::ContentSizeFitter>();
        headerFit->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
        headerFit->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    }

    GameObject* label = Node(bubble, "Text");
    Place(label, {0, 1}, {0, 1}, {0, 0}, {100, 40});
    TextStyle textStyle;
    textStyle.size = look.textSize;
    textStyle.color = look.textColor;
    textStyle.font = look.font;
    textStyle.style = look.textStyle;
    textStyle.lineSpacing = centre ? 1.1f : Theme::ChatLineSpacing;
    textStyle.alignment = centre ? TextAnchor::UpperCenter : TextAnchor::UpperLeft;
    AddText(label, "", textStyle);
    auto* labelFit = label->AddComponent<engine::ContentSizeFitter>();
    labelFit->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;

    // The appear animation fades the whole bubble, text and all.
    bubble->AddComponent<engine::CanvasGroup>();
    auto* animator = bubble->AddComponent<engine::Animator>();
    animator->runtimeAnimatorController = engine::AnimatorControllers::Bubble();
    return bubble->AddComponent<MessageUI>();
}

void MakeTemplates(GameObject* quest, MessageList* list) {
    GameObject* templates = Node(quest, "Templates");
    templates->SetActive(false);
    BubbleLook look;

    look = {"Magpie", Side::Left, kMagpieName, Theme::AccentMain};
    list->Magpie = MakeBubble(templates, look);
    look = {"Operator", Side::Left, kOperatorName, Theme::AccentBonus};
    list->Operator = MakeBubble(templates, look);
    look = {"Cripple", Side::Left, kCrippleName, Theme::CrippleName};
    list->Cripple = MakeBubble(templates, look);
    look = {"Plumpy", Side::Left, kPlumpyName, Theme::PlumpyName};
    list->Plumpy = MakeBubble(templates, look);
    // The recorder speaks in a typewriter face on a darker strip.
    look = {"Dictophone",         Side::Left,           kDictophoneName, Theme::DictophoneName,
            ThemeColor(0x18222C), ThemeColor(0xCFD8DC), Theme::MonoFont, 28};
    list->Dictophone = MakeBubble(templates, look);
    look = {"Blonde", Side::Left, kBlondeName, Theme::BlondeName};
    list->Blonde = MakeBubble(templates, look);
    look = {"Biker", Side::Left, kBikerName, Theme::BikerName};
    list->Biker = MakeBubble(templates, look);
    look = {"Somebody", Side::Left, kSomebodyName, Theme::SomebodyName};
    list->Somebody = MakeBubble(templates, look);
    look = {"Response", Side::Right, 0, Theme::AccentMain, Theme::PlayerBubble, Theme::PlayerText};
    list->Response = MakeBubble(templates, look);
    look = {"SystemMessage",   Side::Centre,          0,
            Theme::AccentMain, Theme::ChatBackground, Theme::SystemText,
            Theme::Font,       Theme::SystemSize,     engine::FontStyle::Italic};
    list->SystemMessage = MakeBubble(templates, look);
}

// ---------------------------------------------------------------------------------------------
// Top bar
// ---------------------------------------------------------------------------------------------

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

void MakeTopBar(GameObject* quest, Quest* controller) {
    GameObject* bar = Strip(Node(quest, "TopPanel"), true, Theme::TopBarHeight);
    AddImage(bar, Theme::TopBar, 0, true);
    AddImage(Strip(Node(bar, "Divider"), false, 1), Theme::Divider);

    MakeAvatar(bar, "MagpieName", kMagpieName, Theme::AccentMain, "MagpieAvatar");
    MakeAvatar(bar, "OperatorName", kOperatorName, Theme::AccentBonus, "OperatorAvatar");
    MakeStatus(bar, "StatusOnline", kOnline, Theme::Good);
    MakeStatus(bar, "StatusOffline", kOffline, Theme::Danger, true)->SetActive(false);

    const float step = Theme::TopBarIconSize + 4;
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
    GameObject* cheats =
        Place(Node(bar, "CheatsButton"), {1, 0.5f}, {1, 0.5f}, {-(16 + 3 * step), 0}, {84, 44});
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

// ---------------------------------------------------------------------------------------------
// Bottom panels
// ---------------------------------------------------------------------------------------------

GameObject* BottomPanel(GameObject* quest, const char* name) {
    return Strip(Node(quest, name), false, Theme::BottomPanelHeight);
}

void MakeReplyButtons(GameObject* quest, Quest* controller, engine::AudioSource* tick,
                      Color accent) {
    GameObject* panel = BottomPanel(quest, "ButtonsPanel");
    auto* group = panel->AddComponent<engine::VerticalLayoutGroup>();
    const float margin = (Theme::BottomPanelHeight - 2 * 71 - Theme::ReplyButtonGap) / 2;
    group->padding = {Theme::PanelMargin, Theme::PanelMargin, margin, margin};
    group->spacing = Theme::ReplyButtonGap;
    group->childAlignment = TextAnchor::MiddleCenter;
    group->childControlWidth = true;
    group->childControlHeight = true;
    group->childForceExpandWidth = true;
    group->childForceExpandHeight = false;

    const char* names[] = {"FirstChoiceButton", "SecondChoiceButton"};
    for (int i = 0; i < 2; ++i) {
        engine::Button* button = MakeButton(panel, names[i], accent, 26, true, Theme::BottomPanel);
        auto* size = button->gameObject()->AddComponent<engine::LayoutElement>();
        size->preferredHeightValue = 71;
        size->minHeightValue = 71;
        TextStyle style;
        style.size = kReplyTextSize;
        style.color = Theme::NpcText;
        style.lineSpacing = 1.05f;
        AddText(Fill(Node(button->gameObject(), "Text"), 22, 4, 22, 4), "", style);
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
    AddLocalizedText(
        Place(Node(panel, "Label"), {0, 1}, {0, 1}, {Theme::PanelMargin + 120, -22}, {400, 56}),
        kTyping, typing);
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

// ---------------------------------------------------------------------------------------------
// Windows
// ---------------------------------------------------------------------------------------------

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

// ---------------------------------------------------------------------------------------------
// The chat
// ---------------------------------------------------------------------------------------------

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

    auto* list = chat->AddComponent<MessageList>();
    list->Spacing = Theme::ListSpacing;
    list->Padding = Theme::ListPadding;
    GameObject* samples = Place(Node(quest, "Samples"), {0, 0}, {0, 1}, {2000, 2000},
                                {Theme::CanvasWidth - 2 * Theme::BubbleMargin, 100});
    list->Samples = Rect(samples);
    return list;
}

void BuildChat(GameObject* canvas) {
    const bool bonus = GameApplication::instance && GameApplication::WasBonusChapterStarted();
    const Color accent = Theme::Accent(bonus);

    GameObject* quest = Fill(Node(canvas, "Quest"));
    auto* musicMixer = quest->AddComponent<MusicMixer>();
    quest->AddComponent<ChatUI>();
    auto* controller = quest->AddComponent<Quest>();
    SetUpMusic(musicMixer);

    MakeBackground(quest, "MainBackground", Theme::ChatBackground);
    MakeBackground(quest, "BonusBackground", Theme::BonusBackground);
    MessageList* list = MakeChat(quest);
    MakeTemplates(quest, list);

    AddImage(Strip(Node(quest, "BottomBar"), false, Theme::BottomPanelHeight), Theme::BottomPanel,
             0, true);
    GameObject* sounds = Node(quest, "ReplySound");
    engine::AudioSource* tick = AddSound(sounds, Theme::ReplySound, "Sounds");
    MakeReplyButtons(quest, controller, tick, accent);
    MakeTypingPanel(quest);
    MakeWaitingPanel(quest, controller, accent);
    MakeMinigamePanel(quest, controller, accent);
    MakeTopBar(quest, controller);
    MakeRatePrompt(quest, accent);
    MakeYesNoWindow(quest, accent);

    // Black until the scene's first fade lifts it.
    GameObject* black = Fill(Node(quest, "BlackScreen"));
    AddImage(black, Theme::Black, 0, true);
    black->AddComponent<ImageFader>();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// QuestScene
// ---------------------------------------------------------------------------------------------

void QuestScene::Register() {
    engine::SceneManager::Register(NAME, [] { QuestScene::Build(); });
}

engine::GameObject* QuestScene::EnsureApplication() {
    if (GameApplication::instance) {
        return GameApplication::instance->gameObject();
    }
    // Made inactive so the settings are in place before it wakes up.
    GameObject* object = GameObject::Create("GameApplication");
    object->SetActive(false);
    auto* application = object->AddComponent<GameApplication>();
    application->Achievements = AchievementsSetup::CreateTemplate(object);
    application->Mixer = &engine::AudioMixer::Main();
    object->SetActive(true);
    return object;
}

void QuestScene::Build() {
    // The game may open here: then this scene carries the application object, first of all.
    EnsureApplication();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    BuildChat(canvas);
}

bool QuestScene::IsBonusChapter(const std::string& chapter) {
    for (const std::string& id : StoryChapters::BonusPart()) {
        if (id == chapter) {
            return true;
        }
    }
    return false;
}

bool QuestScene::Launch(const SceneLaunch& launch) {
    if (!launch.chapter.empty() && !Dialogue::IsValidChapterId(launch.chapter)) {
        engine::Log::Error("no chapter can be named \"" + launch.chapter +
                           "\": a chapter id is a plain file name");
        return false;
    }
    EnsureApplication();
    bool bonus = GameApplication::WasBonusChapterStarted();
    if (launch.partGiven) {
        bonus = launch.bonus;
    } else if (!launch.chapter.empty()) {
        bonus = IsBonusChapter(launch.chapter);
    }
    if (!launch.chapter.empty()) {
        // A picked chapter is a fresh run of its part, as from the chapter list.
        if (bonus) {
            GameApplication::ResetBonusPartProgress();
        } else {
            GameApplication::ResetMainPartProgress();
        }
        const ChapterFiguresState* known = GameApplication::GetChapterState(launch.chapter);
        ChapterFiguresState start;
        start.VideID = launch.chapter;
        start.Karma = known ? known->Karma : 0;
        GameApplication::ChapterToStartFrom = start;
    }
    GameApplication::StartGame(bonus);
    return true;
}

}  // namespace game
