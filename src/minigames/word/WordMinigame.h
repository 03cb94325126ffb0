#pragma once

#include "minigames/KeywordMinigame.h"

namespace game {

// The word puzzle: the keyword's letters and random decoys of the current language, shuffled
// into the rows. A set letter moves into a slot (its place in the row stays, empty) and goes
// back when its slot is tapped.
class WordMinigame : public engine::ComponentOf<WordMinigame, KeywordMinigame> {
public:
    WordMinigame() = default;
    WordMinigame(const WordMinigame&) = default;

    void OnSetLetterClicked(int index) override;
    void OnKeywordLetterClicked(int index) override;

protected:
    void ConfigureRow(engine::GameObject* row) override;
    void GenerateLetters() override;
    void ShuffleLetters() override;
};

}  // namespace game
