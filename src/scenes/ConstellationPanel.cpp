#include "scenes/ConstellationPanel.h"

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "minigames/PuzzlePanelPaths.h"
#include "minigames/constellation/ConstellationMinigame.h"
#include "minigames/constellation/Star.h"
#include "minigames/constellation/StarLink.h"
#include "scenes/MainMenuText.h"
#include "scenes/PuzzlePanelParts.h"
#include "scenes/SceneKit.h"
#include "scenes/Theme.h"

namespace game::scenekit {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

constexpr const char* kLinkSound = "star_link";
constexpr const char* kWrongSound = "star_wrong";
constexpr const char* kWinSound = "stars_twinkle";
constexpr const char* kSky = "constellation/sky";
constexpr const char* kStar = "constellation/star";

// The look: a sky card under the status, warm white stars, lines pale while drawn, the accent
// once they join two stars, the danger red over a wrong star.
constexpr Vec2 kFieldSize{680, 1000};
constexpr float kFieldBottom = 30.0f;
constexpr float kStatusTop = -128.0f;
constexpr Vec2 kStatusSize{648, 116};
constexpr Vec2 kStarSize{44, 44};
// The finger's target around a star: wider than the star, narrower than the gap between two.
constexpr Vec2 kTouchSize{64, 64};
constexpr Color kStarColor = ThemeColor(0xFFF3D6);
constexpr Color kDrawingColor = ThemeColor(0xDCE8F2, 0.7f);
constexpr Color kStarNameColor = ThemeColor(0xBFD3E6, 0.85f);

// Strings of our own: the puzzle's goal under the count, and the two stars the chat names.
constexpr int kJoinTheStars = 3960;
constexpr int kDeneb = 3961;
constexpr int kAlbireo = 3962;

// Sokolov's Swan, the Northern Cross, flying head first down to the spit: the forked tail (0 to
// 3) meets at Deneb (4), the body (5 to 10) carries the raised near wing (9, 11, 12, 8), the long
// neck (7, 13, 14) ends in the beak, Albireo (15), pointing at the tower on the chart's foot, and
// the far wing (13 to 16) spreads over the bridge. In the field's frame (its bottom-left corner at
// the origin). No line of the figure passes over a star it does not join, and no two stars' touch
// rectangles overlap.
constexpr std::array<Vec2, ConstellationMinigame::STARS> kStars = {{
    {173, 938},
    {192, 864},
    {53, 825},
    {127, 801},
    {208, 775},
    {272, 692},
    {294, 563},
    {406, 507},
    {436, 578},
    {353, 678},
    {408, 639},
    {565, 804},
    {539, 683},
    {458, 439},
    {515, 345},
    {605, 262},
    {168, 291},
}};
constexpr std::size_t kDenebStar = 4;
constexpr std::size_t kAlbireoStar = 15;

void MakeStatus(GameObject* panel) {
    GameObject* card =
        Place(Node(panel, "DescriptionPanel"), {0.5f, 1}, {0.5f, 1}, {0, kStatusTop}, kStatusSize);
    AddImage(card, Theme::Card, Theme::WindowRadius);
    TextStyle style;
    style.size = Theme::CaptionSize;
    style.style = engine::FontStyle::Bold;
    style.color = Theme::CardText;
    style.wrap = false;
    AddText(Place(Node(card, "Status"), {0.5f, 1}, {0.5f, 1}, {0, -10}, {600, 56}), "", style);
    TextStyle goal;
    goal.size = Theme::StatusSize;
    goal.color = Theme::CardText.WithAlpha(0.8f);
    goal.wrap = false;
    auto* fits =
        AddLocalizedText(Place(Node(card, "Instruction"), {0.5f, 0}, {0.5f, 0}, {0, 12}, {624, 40}),
                         kJoinTheStars, goal)
            ->gameObject()
            ->AddComponent<ShrinksToFit>(goal.size);
    fits->smallestSize = 18;
}

// A star's name beside it, small and pale, as pencilled on a chart: `pivot` is the point of the
// label's box put at `offset` from the star, and the text leans the same way, so that it starts
// (or ends) right by its star whatever the language's word length.
void MakeStarName(GameObject* field, const char* name, int textId, Vec2 star, Vec2 offset,
                  Vec2 pivot) {
    TextStyle label;
    label.size = Theme::StatusSize;
    label.color = kStarNameColor;
    label.wrap = false;
    label.alignment = pivot.x < 0.5f   ? engine::TextAnchor::MiddleLeft
                      : pivot.x > 0.5f ? engine::TextAnchor::MiddleRight
                                       : engine::TextAnchor::MiddleCenter;
    AddLocalizedText(Place(Node(field, name), {0, 0}, pivot, star + offset, {200, 34}), textId,
                     label);
}

// The field: its pivot at the middle of its bottom edge, the stars anchored at its bottom-left
// corner, so that a pointer's local point moved right by half the width, the stars' and the
// lines' anchored positions are all one frame.
void MakeField(GameObject* panel) {
    GameObject* field =
        Place(Node(panel, "DrawField"), {0.5f, 0}, {0.5f, 0}, {0, kFieldBottom}, kFieldSize);
    // Child 0: the lines go right above it, under the stars. Its corners are rounded in the
    // picture itself.
    engine::Image* sky = AddImage(Fill(Node(field, "Sky")), Color::White());
    sky->SetSprite(kSky);
    // Deneb's name to its right, clear of the body's star below it; Albireo's under the beak.
    MakeStarName(field, "DenebName", kDeneb, kStars[kDenebStar], {30, 2}, {0, 0.5f});
    MakeStarName(field, "AlbireoName", kAlbireo, kStars[kAlbireoStar], {-20, -44}, {0.5f, 0.5f});
    for (std::size_t i = 0; i < kStars.size(); ++i) {
        const std::string name = "Star" + std::to_string(i);
        GameObject* star =
            Place(Node(field, name.c_str()), {0, 0}, {0.5f, 0.5f}, kStars[i], kStarSize);
        AddImage(star, kStarColor)->SetSprite(kStar);
        star->AddComponent<Star>();
    }
}

const StarLink* MakeLineTemplate(GameObject* templates) {
    GameObject* line = Place(Node(templates, "StarLink"), {0, 0}, {0, 0.5f}, {0, 0},
                             {0, StarLink::DRAWN_THICKNESS});
    AddImage(line, Color::White(), StarLink::DRAWN_THICKNESS / 2);
    return line->AddComponent<StarLink>();
}

}  // namespace

GameObject* MakeConstellationPanel(GameObject* quest, DialogueUI* dialogue, Color accent) {
    GameObject* panel = Fill(Node(quest, "ConstellationMinigame"));
    // Woken once its settings are in place; it then hides itself.
    panel->SetActive(false);
    AddImage(panel, Theme::ChatBackground, 0, true);
    panel->AddComponent<engine::EventTrigger>();
    MakePuzzleHeader(panel, accent);
    MakeStatus(panel);
    MakeField(panel);
    // Over the whole panel, the skip button included, while the stars twinkle.
    AddImage(Fill(Node(panel, "Blocking")), Color::Clear(), 0, true);
    GameObject* templates = Node(panel, "Templates");
    templates->SetActive(false);

    auto* stars = panel->AddComponent<ConstellationMinigame>();
    stars->Dialogue = dialogue;
    stars->Line = MakeLineTemplate(templates);
    stars->StarSize = kTouchSize;
    stars->NormalColor = kDrawingColor;
    stars->CorrectColor = accent;
    stars->WrongColor = Theme::Danger;
    stars->WrongLink = AddSound(Node(panel, "WrongLink"), kWrongSound, "Sounds");
    stars->CorrectLink = AddSound(Node(panel, "CorrectLink"), kLinkSound, "Sounds");
    stars->WinSound = AddSound(Node(panel, "WinSound"), kWinSound, "Sounds");
    auto* skip = panel->Find(PuzzlePanelPaths::kHeaderSkipButton)->GetComponent<engine::Button>();
    stars->Subscribe(skip->onClick, [stars] { stars->Skip(); });
    panel->SetActive(true);

    PlaceUnderWindows(quest, panel);
    return panel;
}

}  // namespace game::scenekit
