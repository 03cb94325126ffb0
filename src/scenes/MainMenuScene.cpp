#include "scenes/MainMenuScene.h"

#include <vector>

#include "app/GameApplication.h"
#include "common/StringIds.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllers.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "quest/MusicMixer.h"
#include "scenes/AchievementScreens.h"
#include "scenes/ChatMusic.h"
#include "scenes/MainMenuText.h"
#include "scenes/MenuWindows.h"
#include "scenes/QuestScene.h"
#include "scenes/SceneKit.h"
#include "scenes/Theme.h"
#include "scenes/Windows.h"
#include "ui/DialogueUI.h"
#include "ui/ImageFader.h"
#include "ui/ImageLocalizer.h"
#include "ui/LangSwitchButton.h"
#include "ui/Localizer.h"
#include "ui/MainMenuUI.h"
#include "ui/RateMyAppUI.h"
#include "ui/SocialGroupButton.h"
#include "ui/WhiteSplashEffect.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::TextAnchor;
using scenekit::AddImage;
using scenekit::AddLocalizedText;
using scenekit::AddSound;
using scenekit::AddText;
using scenekit::Fill;
using scenekit::Node;
using scenekit::Place;
using scenekit::Rect;
using scenekit::TextStyle;

constexpr int kTitleMain = 3800;
constexpr int kTagline = 3802;
constexpr int kPlay = 3803;
constexpr int kChooseChapter = 3804;
using StringIds::kSettings;
constexpr int kExit = 3806;
constexpr int kRate = 3807;
constexpr int kAchievements = 3808;
constexpr int kPrivacy = 3809;
constexpr int kServices = 3822;
constexpr int kCommunity = 3824;
constexpr int kLanguage = 3825;

// The logo keeps clear of the screen's edges by the same margin as the chat's bubbles.
constexpr float kLogoWidth = Theme::CanvasWidth - 2 * 40.0f;
constexpr float kItemWidth = 520.0f;
constexpr float kItemHeight = 84.0f;
constexpr float kSmallButton = 84.0f;
// The bottom row's pitch: six buttons fit the canvas at the narrow one; five spread out, so
// that the Russian captions keep clear of each other.
constexpr float kSmallStep = 116.0f;
constexpr float kWideSmallStep = 136.0f;

// The menu items take the accent of the story line the menu shows, and the switch item that of
// the other line; they change with the backgrounds, so under the wipe.
class AccentFollowsLine : public engine::ComponentOf<AccentFollowsLine> {
public:
    std::vector<engine::Image*> ofLine;
    std::vector<engine::Image*> ofOther;
    GameObject* bonusBackground = nullptr;

protected:
    void Start() override { Follow(); }
    void LateUpdate() override { Follow(); }
    double SecondsUntilDue() const override { return engine::kNeverDue; }

private:
    void Follow() {
        const int bonus = bonusBackground && bonusBackground->activeSelf() ? 1 : 0;
        if (bonus == shown.value)
            return;
        shown.value = bonus;
        for (engine::Image* image : ofLine) image->color = Theme::Accent(bonus == 1);
        for (engine::Image* image : ofOther) image->color = Theme::Accent(bonus == 0);
    }

    engine::InstanceOnly<int> shown{-1};
};

// Appears on the trigger "Show": fades in and slides up into place.
void AppearsOnShow(GameObject* object, float seconds = 0.35f) {
    object->AddComponent<engine::CanvasGroup>();
    engine::PanelAnimation panel;
    panel.seconds = seconds;
    object->AddComponent<engine::Animator>()->runtimeAnimatorController =
        engine::AnimatorControllers::Panel(panel);
}

GameObject* MakeBackground(GameObject* menu, const char* name, const char* sprite, Color fallback) {
    GameObject* background = Fill(Node(menu, name));
    engine::Image* image = AddImage(background, fallback);
    if (image->SetSprite(sprite)) {
        image->color = Color::White();
    }
    return background;
}

void MakeLogo(GameObject* menu) {
    GameObject* logo = Place(Node(menu, "TextLogo"), {0.5f, 1}, {0.5f, 1}, {0, -170}, {680, 220});
    TextStyle title;
    title.size = 76;
    title.style = engine::FontStyle::Bold;
    title.color = Theme::PlayerText;
    title.wrap = false;
    engine::Text* name = AddLocalizedText(
        Place(Node(logo, "Title"), {0.5f, 1}, {0.5f, 1}, {0, 0}, {kLogoWidth, 110}), kTitleMain,
        title);
    name->gameObject()->AddComponent<ShrinksToFit>(title.size);
    TextStyle tagline;
    tagline.size = 26;
    tagline.color = Theme::MutedText;
    tagline.style = engine::FontStyle::Italic;
    AddLocalizedText(Place(Node(logo, "Tagline"), {0.5f, 1}, {0.5f, 1}, {0, -118}, {640, 80}),
                     kTagline, tagline);
    AppearsOnShow(logo, 0.6f);
}

engine::Button* MakeItem(GameObject* items, const char* name, int textId, Color accent,
                         bool filled) {
    engine::Button* button = scenekit::MakeButton(items, name, accent, kItemHeight / 2, !filled,
                                                  Theme::ChatBackground.WithAlpha(0.85f));
    GameObject* object = button->gameObject();
    object->AddComponent<engine::LayoutElement>()->preferredHeightValue = kItemHeight;
    TextStyle label;
    label.size = Theme::ButtonSize;
    label.style = engine::FontStyle::Bold;
    label.color = filled ? Theme::ChatBackground : Theme::PlayerText;
    label.wrap = false;
    AddLocalizedText(Fill(Node(object, "Text"), 16, 0, 16, 0), textId, label)
        ->gameObject()
        ->AddComponent<ShrinksToFit>(label.size);
    AppearsOnShow(object);
    return button;
}

// A round button of the bottom row with a glyph (or a picture) and a small caption under it.
GameObject* MakeSmallButton(GameObject* parent, const char* name, const char* glyph, int captionId,
                            float step) {
    GameObject* cell = Node(parent, name);
    GameObject* circle =
        Place(Node(cell, "Icon"), {0.5f, 1}, {0.5f, 1}, {0, 0}, {kSmallButton, kSmallButton});
    AddImage(circle, Theme::TopBar.WithAlpha(0.9f), kSmallButton / 2);
    TextStyle icon;
    icon.size = 38;
    icon.color = Theme::Icon;
    icon.wrap = false;
    AddText(Fill(Node(circle, "Glyph")), glyph, icon);
    TextStyle caption;
    caption.size = 22;
    caption.color = Theme::MutedText;
    caption.wrap = false;
    AddLocalizedText(Place(Node(cell, "Caption"), {0.5f, 0}, {0.5f, 0}, {0, 0}, {step, 30}),
                     captionId, caption);
    AddImage(cell, Color::Clear(), 0, true);
    cell->AddComponent<engine::Button>();
    AppearsOnShow(cell);
    return cell;
}

// The column of the menu's items, in the accent of their line.
void MakeItems(GameObject* menu, MainMenuUI* controller, GameObject* bonusBackground) {
    GameObject* items =
        Place(Node(menu, "MainMenuItems"), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {kItemWidth, 0});
    auto* column = items->AddComponent<engine::VerticalLayoutGroup>();
    column->spacing = 20;
    column->childControlWidth = true;
    column->childControlHeight = true;
    column->childForceExpandWidth = true;
    column->childForceExpandHeight = false;
    items->AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    engine::Button* play = MakeItem(items, "Play", kPlay, Theme::AccentMain, true);
    engine::Button* chapters = MakeItem(items, "NewGame", kChooseChapter, Theme::AccentMain, false);
    // Until the part's first chapter is reached the item is veiled: dimmed, and a tap on it says
    // why it is closed instead of doing nothing.
    GameObject* veil = Fill(Node(chapters->gameObject(), "Locked"));
    AddImage(veil, Theme::ChatBackground.WithAlpha(0.6f), kItemHeight / 2, true);
    engine::Button* veilButton = scenekit::AddButton(veil);
    veilButton->colors.highlightedColor = Color::White();
    veil->SetActive(false);
    engine::Button* switchPart =
        MakeItem(items, "SwitchChapter", MainMenuUI::SWITCH_TO_BONUS, Theme::AccentBonus, false);
    engine::Button* settings = MakeItem(items, "Settings", kSettings, Theme::AccentMain, false);
    engine::Button* exit = MakeItem(items, "Exit", kExit, Theme::MutedText, false);
    exit->gameObject()->SetActive(engine::Device::CanQuit());
    auto* accents = menu->AddComponent<AccentFollowsLine>();
    accents->bonusBackground = bonusBackground;
    for (engine::Button* item : {play, chapters, settings})
        accents->ofLine.push_back(item->GetComponent<engine::Image>());
    accents->ofOther.push_back(switchPart->GetComponent<engine::Image>());
    controller->Subscribe(play->onClick, [controller] { controller->PlayButtonPressed(); });
    controller->Subscribe(chapters->onClick, [controller] { controller->ShowChapters(); });
    controller->Subscribe(veilButton->onClick,
                          [controller] { controller->ExplainLockedChapters(); });
    controller->Subscribe(switchPart->onClick, [controller] { controller->SwitchPart(); });
    controller->Subscribe(settings->onClick, [controller] { controller->ShowSettings(); });
    controller->Subscribe(exit->onClick, [controller] { controller->Exit(); });
}

void MakeSmallButtons(GameObject* menu, MainMenuUI* controller) {
    // The small buttons are the menu's own children (it finds them by name), laid out in a row,
    // centred. A build without a store page has no rate button: it would open nothing.
    const bool rated = RateMyAppUI::HasStorePage();
    const float middle = rated ? 2.5f : 2.0f;
    const float step = rated ? kSmallStep : kWideSmallStep;
    int slot = 0;
    auto cell = [menu, &slot, middle, step](const char* name, const char* glyph, int captionId) {
        const float x = (static_cast<float>(slot++) - middle) * step;
        return Place(MakeSmallButton(menu, name, glyph, captionId, step), {0.5f, 0}, {0.5f, 0},
                     {x, 56}, {step - 6, 120});
    };
    GameObject* rate = rated ? cell("RateButton", "\xE2\x98\x85", kRate) : nullptr;
    GameObject* achievements = cell("Achievements", "\xE2\x98\x86", kAchievements);
    GameObject* consent = cell("Consent", "i", kPrivacy);
    GameObject* services = cell("PlayGames", "\xE2\x96\xB6", kServices);
    GameObject* social = cell("SocialGroup", "", kCommunity);
    GameObject* lang = cell("LangSwitch", "EN", kLanguage);
    // Found by the menu "first among the children": keep these at the top of the tree order.
    auto* group = social->AddComponent<SocialGroupButton>();
    group->RuIcon = engine::Sprite::Load("social_ru");
    group->EnIcon = engine::Sprite::Load("social_en");
    if (GameObject* icon = social->Find("Icon")) {
        engine::Image* picture =
            AddImage(Fill(Node(icon, "Picture"), 14, 14, 14, 14), Color::White());
        auto* localized = picture->gameObject()->AddComponent<ImageLocalizer>();
        localized->RU = group->RuIcon;
        localized->EN = group->EnIcon;
    }
    auto* langSwitch = lang->AddComponent<LangSwitchButton>();
    if (GameObject* glyph = lang->Find("Icon/Glyph"))
        glyph->AddComponent<engine::Animator>()->runtimeAnimatorController =
            engine::AnimatorControllers::Panel();
    auto click = [](GameObject* object) { return object->GetComponent<engine::Button>(); };
    if (rate)
        controller->Subscribe(click(rate)->onClick, [controller] { controller->Rate(); });
    controller->Subscribe(click(achievements)->onClick,
                          [controller] { controller->ShowAchievements(); });
    controller->Subscribe(click(consent)->onClick,
                          [controller] { controller->ShowPrivacyPolicy(); });
    controller->Subscribe(click(services)->onClick, [controller] { controller->Login(); });
    controller->Subscribe(click(social)->onClick, [controller] { controller->ShowVK(); });
    controller->Subscribe(click(lang)->onClick, [langSwitch] { langSwitch->ToggleLang(); });
}

void MakeCheatCorners(GameObject* menu, MainMenuUI* controller) {
    // The developer code's hidden buttons: two invisible corners at the top.
    for (const char* name : {"CheatLeft", "CheatRight"}) {
        const bool left = name[5] == 'L';
        GameObject* corner = Place(Node(menu, name), {left ? 0.0f : 1.0f, 1},
                                   {left ? 0.0f : 1.0f, 1}, {0, 0}, {140, 140});
        AddImage(corner, Color::Clear(), 0, true);
        auto* button = corner->AddComponent<engine::Button>();
        controller->Subscribe(button->onClick, [controller, left] {
            if (left)
                controller->LeftCheatButton();
            else
                controller->RightCheatButton();
        });
    }
    GameObject* cheatIcon =
        Place(Node(menu, "CheatIcon"), {0.5f, 1}, {0.5f, 1}, {0, -24}, {120, 40});
    AddImage(cheatIcon, Theme::Danger.WithAlpha(0.25f), 20);
    TextStyle dev;
    dev.size = 22;
    dev.color = Theme::Danger;
    dev.style = engine::FontStyle::Bold;
    AddText(Fill(Node(cheatIcon, "Label")), "DEV", dev);
}

// The menu's sounds and windows, then the wipe and the black screen over everything.
void MakeSoundsAndWindows(GameObject* menu, Color accent) {
    GameObject* sounds = Node(menu, "Sounds");
    AddSound(Node(sounds, "LogoSound"), Theme::LogoSound, "Sounds");
    AddSound(Node(sounds, "SwingSound"), Theme::SwingSound, "Sounds");

    scenekit::MakeYesNoWindow(menu, accent);
    auto* dialogue = menu->Find("YesNoDialogueUI")->GetComponent<DialogueUI>();
    scenekit::MakeChapterList(menu, true, dialogue, Theme::AccentMain);
    scenekit::MakeChapterList(menu, false, dialogue, Theme::AccentBonus);
    // Over the lists: the confirmation of a pick comes on top of them.
    menu->Find("YesNoDialogueUI")->SetAsLastSibling();
    scenekit::MakeConsentWindow(menu, Theme::AccentMain);

    GameObject* wipe = Node(menu, "WhiteSplash");
    // Five screens wide, so the screen sees a fifth of the band's texture at a time.
    Rect(wipe)->SetAnchors({0, 0}, {5, 1});
    Rect(wipe)->SetOffsetMin({0, 0});
    Rect(wipe)->SetOffsetMax({0, 0});
    engine::Image* band = AddImage(wipe, Color::White(), 0, false);
    band->SetSprite("white_splash");
    AddSound(wipe, Theme::WipeSound, "Sounds");
    wipe->AddComponent<WhiteSplashEffect>();

    GameObject* black = Fill(Node(menu, "BlackScreen"));
    AddImage(black, Theme::Black, 0, true);
    black->AddComponent<ImageFader>();
}

void BuildMenu(GameObject* canvas, GameObject* templates) {
    const bool bonus = GameApplication::instance && GameApplication::WasBonusChapterStarted();
    const Color accent = Theme::Accent(bonus);

    GameObject* menu = Fill(Node(canvas, "MainMenu"));
    auto* musicMixer = menu->AddComponent<MusicMixer>();
    auto* controller = menu->AddComponent<MainMenuUI>();
    scenekit::SetUpMusic(musicMixer);
    controller->Subscribe(controller->OnMenuShown, [musicMixer] { musicMixer->PlayScaryMusic(); });
    controller->SettingsTemplate =
        scenekit::MakeSettingsTemplate(templates, "SettingsTemplate", Theme::AccentMain);
    controller->AchievementsTemplate = scenekit::MakeAchievementsTemplate(templates, accent);

    MakeBackground(menu, "MainBackground", MainMenuScene::MAIN_BACKGROUND, Theme::ChatBackground);
    GameObject* bonusBackground = MakeBackground(
        menu, "BonusBackground", MainMenuScene::BONUS_BACKGROUND, Theme::BonusBackground);
    MakeLogo(menu);

    MakeItems(menu, controller, bonusBackground);
    MakeSmallButtons(menu, controller);
    MakeCheatCorners(menu, controller);
    MakeSoundsAndWindows(menu, accent);
}

}  // namespace

void MainMenuScene::Register() {
    engine::SceneManager::Register(NAME, [] { MainMenuScene::Build(); });
}

void MainMenuScene::Build() {
    QuestScene::EnsureApplication();
    engine::Canvas::SetBackdropColor(Theme::MenuBackdrop);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    GameObject* templates = GameObject::Create("Templates");
    templates->SetActive(false);
    BuildMenu(canvas, templates);
}

}  // namespace game
