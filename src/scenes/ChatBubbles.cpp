#include "scenes/ChatBubbles.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllers.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "quest/MessageList.h"
#include "quest/MessageUI.h"
#include "scenes/SceneKit.h"
#include "scenes/Theme.h"

namespace game::scenekit {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vec2;

namespace {

// Display names of the speakers.
constexpr int kMagpieName = 3320;
constexpr int kOperatorName = 3321;
constexpr int kCrippleName = 3322;
constexpr int kPlumpyName = 3323;
constexpr int kDictophoneName = 3324;
constexpr int kBlondeName = 3325;
constexpr int kBikerName = 3326;
constexpr int kSomebodyName = 3327;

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

// A chapter's title across the chat: accent capitals between two thin rules.
MessageUI* MakeChapterTitle(GameObject* templates) {
    BubbleLook look;
    look.name = "ChapterTitle";
    look.side = Side::Centre;
    look.textColor = Theme::AccentMain;
    look.textSize = Theme::SystemSize;
    look.textStyle = engine::FontStyle::Bold;
    MessageUI* title = MakeBubble(templates, look);
    GameObject* bubble = title->gameObject();
    auto* group = bubble->GetComponent<engine::VerticalLayoutGroup>();
    group->padding = {Theme::ChapterRuleGap, Theme::ChapterRuleGap, Theme::ChapterTitlePadY,
                      Theme::ChapterTitlePadY};
    for (const bool left : {true, false}) {
        GameObject* rule = Node(bubble, left ? "RuleLeft" : "RuleRight");
        rule->AddComponent<engine::LayoutElement>()->ignoreLayout = true;
        Place(rule, {left ? 0.0f : 1.0f, 0.5f}, {left ? 1.0f : 0.0f, 0.5f}, {0, 0},
              {Theme::ChapterRuleLength, 2});
        AddImage(rule, Theme::AccentMain.WithAlpha(0.45f));
    }
    return title;
}

// An ending's line on a card: the kind above it, the endings found below.
MessageUI* MakeEndingCard(GameObject* templates) {
    BubbleLook look;
    look.name = "EndingCard";
    look.side = Side::Centre;
    look.fill = Theme::Card;
    look.textColor = Theme::CardText;
    look.textSize = Theme::WindowTextSize;
    MessageUI* card = MakeBubble(templates, look);
    GameObject* bubble = card->gameObject();
    AddImage(bubble, Theme::Card, Theme::WindowRadius);
    auto* group = bubble->GetComponent<engine::VerticalLayoutGroup>();
    group->padding = {Theme::BubblePadX * 2, Theme::BubblePadX * 2, Theme::BubblePadX * 1.5f,
                      Theme::BubblePadX * 1.5f};
    group->spacing = Theme::BubblePadY;
    // As wide as a bubble may be, whatever the length of its line.
    card->MinWidth = (Theme::CanvasWidth - 2 * Theme::BubbleMargin) * Theme::BubbleMaxFraction -
                     4 * Theme::BubblePadX;

    TextStyle kind;
    kind.size = Theme::CaptionSize;
    kind.style = engine::FontStyle::Bold;
    kind.alignment = TextAnchor::UpperCenter;
    kind.wrap = false;
    GameObject* header = Node(bubble, "Header");
    Place(header, {0.5f, 1}, {0.5f, 1}, {0, 0}, {100, 40});
    AddText(header, "", kind);
    auto* headerFit = header->AddComponent<engine::ContentSizeFitter>();
    headerFit->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    headerFit->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    header->SetSiblingIndex(0);

    TextStyle count;
    count.size = Theme::SystemSize;
    count.style = engine::FontStyle::Italic;
    count.color = Theme::MutedText;
    count.alignment = TextAnchor::UpperCenter;
    count.wrap = false;
    GameObject* footer = Node(bubble, "Footer");
    Place(footer, {0.5f, 1}, {0.5f, 1}, {0, 0}, {100, 30});
    AddText(footer, "", count);
    auto* footerFit = footer->AddComponent<engine::ContentSizeFitter>();
    footerFit->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    footerFit->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    return card;
}

}  // namespace

void MakeBubbleTemplates(GameObject* quest, MessageList* list) {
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
    list->ChapterTitle = MakeChapterTitle(templates);
    list->EndingCard = MakeEndingCard(templates);
    list->GoodEndingColor = Theme::Good;
    list->BadEndingColor = Theme::Danger;
}

}  // namespace game::scenekit
