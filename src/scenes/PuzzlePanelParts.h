#pragma once

#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "minigames/KeywordMinigame.h"
#include "minigames/PuzzlePanelPaths.h"
#include "scenes/SceneKit.h"
#include "scenes/Theme.h"

namespace game {
class DialogueUI;
class MinigameLetter;
}  // namespace game

namespace game::scenekit {

// The look the puzzle panels share: the riddle's text on its card, the card's width, the
// keyword slots' well.
inline constexpr engine::Color kRiddleText = ThemeColor(0xE6EDF3);
inline constexpr engine::Color kSlot = ThemeColor(0x16202A);
inline constexpr float kCardWidth = 648.0f;
inline constexpr engine::Vec2 kSlotSize{52, 74};
inline constexpr const char* kAnswerWrongSound = "puzzle_wrong";
inline constexpr const char* kAnswerRightSound = "puzzle_right";

// A bold, unwrapped label for a letter tile.
TextStyle LetterStyle(int size, engine::Color color);

// A keyword slot, "KeywordLetter" in `templates`: a dark well with an underline in the accent;
// a filled slot is a tile in the player's colour, which catches the pointer when `tileCatches`.
MinigameLetter* MakeSlotTemplate(engine::GameObject* templates, engine::Color accent,
                                 bool tileCatches);

// The backdrop, the header with the skip button and "Templates" of a puzzle panel, inactive.
engine::GameObject* MakePanelFrame(engine::GameObject* quest, const char* name,
                                   engine::Color accent);

// The row of keyword slots "Keyword/Container" at `top`, with the shake and the pop on it.
engine::GameObject* MakeKeywordRow(engine::GameObject* panel, float top);

// The top bar every puzzle panel shares: "Header" with its divider and "Header/SkipButton".
void MakePuzzleHeader(engine::GameObject* panel, engine::Color accent);

// The task card under the header: "DescriptionCard" and the label "Description" in it, `top`
// down from the top of `central`, `height` tall.
void MakeTaskCard(engine::GameObject* central, float top, float height);

// Moves `panel` above the chat and its bars, below the windows and the black screen of `quest`.
void PlaceUnderWindows(engine::GameObject* quest, engine::GameObject* panel);

// Adds the puzzle `T` to `panel`: its windows, its slot template, its sounds and the skip button.
template <class T>
T* FinishPuzzle(engine::GameObject* panel, DialogueUI* dialogue, engine::Color accent) {
    engine::GameObject* templates = panel->Find(PuzzlePanelPaths::kTemplates);
    auto* puzzle = panel->AddComponent<T>();
    puzzle->Dialogue = dialogue;
    puzzle->KeywordLetter = MakeSlotTemplate(templates, accent, true);
    puzzle->WrongAnswer = AddSound(Node(panel, "WrongAnswer"), kAnswerWrongSound, "Sounds");
    if constexpr (std::is_base_of_v<KeywordMinigame, T>)
        puzzle->WrongColor = Theme::Danger;
    puzzle->CorrectAnswer = AddSound(Node(panel, "CorrectAnswer"), kAnswerRightSound, "Sounds");
    auto* skip = panel->Find(PuzzlePanelPaths::kHeaderSkipButton)->GetComponent<engine::Button>();
    puzzle->Subscribe(skip->onClick, [puzzle] { puzzle->Skip(); });
    return puzzle;
}

}  // namespace game::scenekit
