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

    // The node tags that start it: the riddle in words, or one shown with the picture named after
    // the prefix.
    static constexpr std::string_view Tag = "M.WORD";
    static constexpr std::string_view PictureTag = "M.PIC.";

    void OnSetLetterClicked(int index) override;
    void OnKeywordLetterClicked(int index) override;

protected:
    void StartRun(const MinigameRequest& request) override;
    void GenerateLetters() override;
    void ShuffleLetters() override;
};

}  // namespace game
