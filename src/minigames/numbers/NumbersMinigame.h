#pragma once

#include "minigames/KeywordMinigame.h"

namespace game {

// The number-code puzzle: one row of the digits 0 to 9, the same for every code. A digit fills
// the first empty slot and stays available; a tapped slot just empties. A code with anything
// but digits in it can never be matched: such a run can only be skipped.
class NumbersMinigame : public engine::ComponentOf<NumbersMinigame, KeywordMinigame> {
public:
    NumbersMinigame() {
        LettersSetSize = 10;
        LettersInRow = 10;
    }
    NumbersMinigame(const NumbersMinigame&) = default;

    // The node tag that starts it.
    static constexpr std::string_view Tag = "M.CODE";

    void OnSetLetterClicked(int index) override;
    void OnKeywordLetterClicked(int index) override;

protected:
    void StartRun(const MinigameRequest& request) override {
        StartForWord(request.Extra, request.Description, request.NodeId);
    }
    void GenerateLetters() override;
};

}  // namespace game
