#include "scenes/PuzzlePanelParts.h"

#include "common/StringIds.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "fx/NegativeShakingEffect.h"
#include "fx/ShootUpEffect.h"
#include "minigames/MinigameLetter.h"
#include "minigames/PeekChat.h"
#include "minigames/PuzzlePanelPaths.h"
#include "scenes/ChatPanels.h"
#include "scenes/MainMenuText.h"
#include "scenes/SceneKit.h"
#include "scenes/Theme.h"

namespace game::scenekit {

namespace {

using StringIds::kSkip;
constexpr float kPeekWidth = 156.0f;
constexpr float kPeekGap = 12.0f;

// A pill of the header with its label: "Text", kept inside the pill in either language.
engine::GameObject* MakeHeaderPill(engine::GameObject* header, const char* name, float side,
                                   float width, int textId, engine::Color accent) {
    engine::GameObject* pill =
        Place(Node(header, name), {side, 0.5f}, {side, 0.5f},
              {side > 0.5f ? -24.0f : (side < 0.5f ? 24.0f : 0.0f), 0}, {width, 60});
    AddImage(pill, accent.WithAlpha(0.12f), 30, true);
    TextStyle label;
    label.size = Theme::ButtonSize;
    label.color = accent;
    label.wrap = false;
    AddLocalizedText(Fill(Node(pill, "Text"), 16, 0, 16, 0), textId, label)
        ->gameObject()
        ->AddComponent<ShrinksToFit>(label.size);
    return pill;
}

}  // namespace

void MakePuzzleHeader(engine::GameObject* panel, engine::Color accent) {
    engine::GameObject* header =
        Strip(Node(panel, PuzzlePanelPaths::kHeader), true, Theme::TopBarHeight);
    AddImage(header, Theme::TopBar);
    AddImage(Strip(Node(header, "Divider"), false, 1), Theme::Divider);
    AddButton(MakeHeaderPill(header, PuzzlePanelPaths::kSkipButton, 1.0f, 220, kSkip, accent));
    // Back to the chat for a clue, held or tapped; the puzzle waits as it is. While peeking it
    // sits over the chat's top bar: between the contact's name and the controls on the right,
    // the developer's karma read-out among them.
    engine::GameObject* pill =
        MakeHeaderPill(header, "PeekChat", 0.0f, kPeekWidth, PeekChat::CHAT_ID, accent);
    pill->GetComponent<engine::RectTransform>()->SetAnchoredPosition(
        {TopBarControlsLeft() - kPeekGap - kPeekWidth, 0});
    auto* peek = pill->AddComponent<PeekChat>();
    peek->PeekingColor = Theme::Card;
}

void MakeTaskCard(engine::GameObject* central, float top, float height) {
    AddImage(Place(Node(central, "DescriptionCard"), {0.5f, 1}, {0.5f, 1}, {0, top},
                   {kCardWidth, height}),
             Theme::Card, Theme::WindowRadius);
    TextStyle task;
    task.size = Theme::WindowTextSize;
    task.color = Theme::CardText;
    task.lineSpacing = 1.2f;
    // The story's longest tasks need a smaller size to stay on the card.
    AddText(Place(Node(central, "Description"), {0.5f, 1}, {0.5f, 1}, {0, top - 20},
                  {kCardWidth - 64, height - 40}),
            "", task)
        ->gameObject()
        ->AddComponent<ShrinksToFit>(task.size)
        ->wrapped = true;
}

TextStyle LetterStyle(int size, engine::Color color) {
    TextStyle style;
    style.size = size;
    style.style = engine::FontStyle::Bold;
    style.color = color;
    style.wrap = false;
    return style;
}

MinigameLetter* MakeSlotTemplate(engine::GameObject* templates, engine::Color accent,
                                 bool tileCatches) {
    engine::GameObject* root =
        Place(Node(templates, "KeywordLetter"), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kSlotSize);
    AddImage(Fill(Node(root, "Background")), kSlot, 12);
    AddImage(Place(Node(root, "Underline"), {0.5f, 0}, {0.5f, 0}, {0, 6}, {kSlotSize.x - 16, 4}),
             accent.WithAlpha(0.7f), 2);
    engine::GameObject* tile = Fill(Node(root, "Button"));
    AddImage(tile, Theme::PlayerBubble, 12, tileCatches);
    AddButton(tile);
    AddText(Fill(Node(tile, "Text")), "?", LetterStyle(36, Theme::PlayerText));
    return root->AddComponent<MinigameLetter>();
}

engine::GameObject* MakePanelFrame(engine::GameObject* quest, const char* name,
                                   engine::Color accent) {
    engine::GameObject* panel = Fill(Node(quest, name));
    // Woken once its settings are in place; it then hides itself.
    panel->SetActive(false);
    AddImage(panel, Theme::ChatBackground, 0, true);
    MakePuzzleHeader(panel, accent);
    engine::GameObject* templates = Node(panel, PuzzlePanelPaths::kTemplates);
    templates->SetActive(false);
    return panel;
}

engine::GameObject* MakeKeywordRow(engine::GameObject* panel, float top) {
    engine::GameObject* keyword =
        Place(Node(panel, PuzzlePanelPaths::kKeyword), {0.5f, 1}, {0.5f, 1}, {0, top}, {700, 96});
    keyword->AddComponent<NegativeShakingEffect>();
    keyword->AddComponent<ShootUpEffect>();
    engine::GameObject* container = Fill(Node(keyword, PuzzlePanelPaths::kContainer));
    auto* slots = container->AddComponent<engine::HorizontalLayoutGroup>();
    slots->childAlignment = engine::TextAnchor::MiddleCenter;
    slots->spacing = 6;
    slots->childControlWidth = false;
    slots->childControlHeight = false;
    slots->childForceExpandWidth = false;
    slots->childForceExpandHeight = false;
    return keyword;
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
