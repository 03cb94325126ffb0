#include "scenes/PuzzlePanelParts.h"

#include "engine/core/GameObject.h"
#include "scenes/SceneKit.h"
#include "scenes/Theme.h"

namespace game::scenekit {

namespace {

constexpr int kSkip = 3305;
constexpr float kCardWidth = 648.0f;

}  // namespace

void MakePuzzleHeader(engine::GameObject* panel, engine::Color accent) {
    engine::GameObject* header = Strip(Node(panel, "Header"), true, Theme::TopBarHeight);
    AddImage(header, Theme::TopBar);
    AddImage(Strip(Node(header, "Divider"), false, 1), Theme::Divider);
    engine::GameObject* skip =
        Place(Node(header, "SkipButton"), {1, 0.5f}, {1, 0.5f}, {-24, 0}, {200, 60});
    AddImage(skip, accent.WithAlpha(0.12f), 30, true);
    AddButton(skip);
    TextStyle skipLabel;
    skipLabel.size = Theme::ButtonSize;
    skipLabel.color = accent;
    skipLabel.wrap = false;
    AddLocalizedText(Fill(Node(skip, "Text")), kSkip, skipLabel);
}

void MakeTaskCard(engine::GameObject* central, float top, float height) {
    AddImage(Place(Node(central, "DescriptionCard"), {0.5f, 1}, {0.5f, 1}, {0, top},
                   {kCardWidth, height}),
             Theme::Card, Theme::WindowRadius);
    TextStyle task;
    task.size = Theme::WindowTextSize;
    task.color = Theme::CardText;
    task.lineSpacing = 1.2f;
    AddText(Place(Node(central, "Description"), {0.5f, 1}, {0.5f, 1}, {0, top - 20},
                  {kCardWidth - 64, height - 40}),
            "", task);
}

void PlaceUnderWindows(engine::GameObject* quest, engine::GameObject* panel) {
    engine::GameObject* firstWindow = quest->Find("RateMyAppUI");
    if (!firstWindow) {
        firstWindow = quest->Find("YesNoDialogueUI");
    }
    if (firstWindow) {
        panel->SetSiblingIndex(firstWindow->GetSiblingIndex());
    }
}

}  // namespace game::scenekit
