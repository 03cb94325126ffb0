#include "scenes/AchievementScreens.h"

#include "common/StringIds.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "scenes/SceneKit.h"
#include "scenes/Theme.h"
#include "scenes/Windows.h"
#include "ui/AchievementRecordUI.h"
#include "ui/AchievementWidgetContainer.h"
#include "ui/AchievementWidgetUI.h"
#include "ui/AchievementsUI.h"
#include "ui/Localizer.h"

namespace game::scenekit {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::TextAnchor;

namespace {

constexpr int kCaption = 3900;
constexpr int kUnlocked = 3901;
using StringIds::kClose;
constexpr int kHiddenTitle = 3466;
constexpr int kHiddenDescription = 3467;

constexpr float kWindowWidth = 656.0f;
constexpr float kRecordsHeight = 916.0f;
constexpr float kRowHeight = 124.0f;
constexpr float kRowIcon = 88.0f;
constexpr float kBannerWidth = Theme::CanvasWidth - 2 * Theme::BubbleMargin;
constexpr float kBannerHeight = 104.0f;
constexpr float kBannerIcon = 72.0f;

const char* const kLockedSprite = "achievements/Locked";
// A revealed goal shows its medallion dimmed; completing it lights it up.
const Color kDimmed = Color{0.62f, 0.66f, 0.7f, 0.7f};
// The padlock stays quieter than any medallion.
const Color kLocked = Color{0.8f, 0.82f, 0.85f, 0.6f};

void Icon(GameObject* row, const char* name, Color tint, const char* sprite) {
    GameObject* icon = Place(Node(row, name), {0, 0.5f}, {0, 0.5f}, {14, 0}, {kRowIcon, kRowIcon});
    engine::Image* image = AddImage(icon, tint);
    image->preserveAspect = true;
    if (sprite) {
        image->SetSprite(sprite);
    }
}

GameObject* MakeRecordTemplate(GameObject* templates, Color accent) {
    GameObject* row = Node(templates, "AchievementRecordTemplate");
    row->AddComponent<engine::LayoutElement>()->preferredHeightValue = kRowHeight;
    AddImage(row, Theme::TopBar, 18);
    Icon(row, "LockedIcon", kLocked, kLockedSprite);
    Icon(row, "RevealedIcon", kDimmed, nullptr);
    Icon(row, "CompletedIcon", Color::White(), nullptr);
    // The tick over a completed medallion's corner.
    GameObject* tick =
        Place(Node(row->Find("CompletedIcon"), "Tick"), {1, 0}, {1, 0}, {4, -2}, {32, 32});
    AddImage(tick, Theme::Good, 16);
    TextStyle mark;
    mark.size = 22;
    mark.style = engine::FontStyle::Bold;
    mark.color = Theme::ChatBackground;
    mark.wrap = false;
    AddText(Fill(Node(tick, "Mark")), "\xE2\x9C\x93", mark);

    const float left = 14 + kRowIcon + 18;
    TextStyle title;
    title.size = 26;
    title.style = engine::FontStyle::Bold;
    title.color = Theme::CardText;
    title.alignment = TextAnchor::LowerLeft;
    title.wrap = false;
    GameObject* titleObject = Fill(Node(row, "Title"), left, kRowHeight / 2 + 2, 16, 12);
    AddLocalizedText(titleObject, kHiddenTitle, title);
    // Steps towards an open goal, at the right end of the title's line.
    TextStyle steps = title;
    steps.style = engine::FontStyle::Normal;
    steps.color = accent;
    steps.alignment = TextAnchor::LowerRight;
    AddText(Fill(Node(row, "Progress"), left, kRowHeight / 2 + 2, 16, 12), "", steps)
        ->gameObject()
        ->SetActive(false);
    TextStyle description;
    description.size = 22;
    description.color = Theme::MutedText;
    description.alignment = TextAnchor::UpperLeft;
    description.lineSpacing = 1.05f;
    GameObject* descriptionObject = Fill(Node(row, "Description"), left, 6, 16, kRowHeight / 2 - 2);
    AddLocalizedText(descriptionObject, kHiddenDescription, description);
    row->AddComponent<AchievementRecordUI>();
    return row;
}

}  // namespace

GameObject* MakeAchievementsTemplate(GameObject* templates, Color accent) {
    GameObject* root = Fill(Node(templates, "AchievementsTemplate"));
    GameObject* buttons = MakeWindowFrame(root, kCaption, 0, false);
    GameObject* card = root->Find("Window");
    Rect(card)->SetSizeDelta({kWindowWidth, Rect(card)->sizeDelta().y});
    card->Find("Message")->SetActive(false);

    GameObject* records = Node(card, "Records");
    records->AddComponent<engine::LayoutElement>()->preferredHeightValue = kRecordsHeight;
    AddImage(records, Color::Clear(), 0, true);
    records->AddComponent<engine::RectMask2D>();
    auto* scroll = records->AddComponent<engine::ScrollRect>();
    scroll->movementType = engine::ScrollRect::MovementType::Elastic;
    GameObject* content = Node(records, "Content");
    RectTransform* contentRect = Rect(content);
    contentRect->SetAnchors({0, 1}, {1, 1});
    contentRect->SetPivot({0.5f, 1});
    contentRect->SetSizeDelta({0, 0});
    contentRect->SetAnchoredPosition({0, 0});
    auto* column = content->AddComponent<engine::VerticalLayoutGroup>();
    column->spacing = 8;
    column->childControlWidth = true;
    column->childControlHeight = true;
    column->childForceExpandWidth = true;
    column->childForceExpandHeight = false;
    content->AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    // No viewport is set: the list's own rectangle serves, and every copy finds its own.
    scroll->SetContent(contentRect);
    // The card's layout puts rows in child order: the list above the buttons.
    records->SetSiblingIndex(buttons->GetSiblingIndex());

    MakeWindowButton(buttons, "Close", kClose, accent, true);
    auto* window = root->AddComponent<AchievementsUI>();
    window->AchievementRecord = MakeRecordTemplate(templates, accent);
    root->SetActive(false);
    return root;
}

AchievementWidgetContainer* MakeAchievementBanners(GameObject* quest, GameObject* templates,
                                                   Color accent) {
    // Below the top bar; banners wait and leave above its top edge, clipped out of sight.
    GameObject* stack = Fill(Node(quest, "AchievementWidgets"), 0, 0, 0, Theme::TopBarHeight);
    stack->AddComponent<engine::RectMask2D>();
    auto* container = stack->AddComponent<AchievementWidgetContainer>();

    GameObject* banner = Place(Node(templates, "AchievementWidgetTemplate"), {0.5f, 1}, {0.5f, 0},
                               {0, 0}, {kBannerWidth, kBannerHeight});
    GameObject* face = Fill(Node(banner, "Banner"));
    AddImage(face, accent, 26, true);
    AddImage(Fill(Node(face, "Fill"), 2, 2, 2, 2), Theme::Card, 24);
    AddButton(face);
    GameObject* icon =
        Place(Node(banner, "Icon"), {0, 0.5f}, {0, 0.5f}, {16, 0}, {kBannerIcon, kBannerIcon});
    AddImage(icon, Color::White())->preserveAspect = true;
    const float left = 16 + kBannerIcon + 16;
    TextStyle caption;
    caption.size = 22;
    caption.color = accent;
    caption.alignment = TextAnchor::LowerLeft;
    caption.wrap = false;
    AddLocalizedText(Fill(Node(banner, "Caption"), left, kBannerHeight / 2 + 2, 20, 14), kUnlocked,
                     caption);
    TextStyle title;
    title.size = 28;
    title.style = engine::FontStyle::Bold;
    title.color = Theme::CardText;
    title.alignment = TextAnchor::UpperLeft;
    title.wrap = false;
    // The title is the achievement's, set when a banner is made.
    GameObject* titleObject = Fill(Node(banner, "Title"), left, 10, 20, kBannerHeight / 2 + 2);
    AddText(titleObject, "", title);
    titleObject->AddComponent<Localizer>();
    AddSound(banner, Theme::AchievementSound, "Sounds");
    banner->AddComponent<AchievementWidgetUI>();
    container->Original = banner;
    return container;
}

}  // namespace game::scenekit
