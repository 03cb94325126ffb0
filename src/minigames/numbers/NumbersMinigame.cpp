#include "minigames/numbers/NumbersMinigame.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "minigames/Letters.h"

namespace game {

void NumbersMinigame::GenerateLetters() {
    ClearLettersSet();
    if (std::any_of(keyWord.value.begin(), keyWord.value.end(),
                    [](char16_t c) { return c < u'0' || c > u'9'; })) {
        engine::Log::Warning(gameObject()->name + ": the code \"" + Letters::ToUtf8(keyWord.value) +
                             "\" is not all digits; it can only be skipped");
    }
    for (int a = 0; a < LettersInRow; ++a) {
        const char16_t digit = static_cast<char16_t>(u'0' + std::to_string(a).front() - '0');
        if (MinigameLetter* letter = MinigameLetter::Create(digit, SetLetter, nullptr)) {
            lettersSet.value.push_back(letter);
        }
    }
}

void NumbersMinigame::OnSetLetterClicked(int index) {
    if (index < 0 || index >= static_cast<int>(lettersSet.value.size())) {
        return;
    }
    const int slot = FirstEmptySlot();
    if (slot != -1) {
        keyWordLetters.value[slot].Letter->SetLetter(lettersSet.value[index]->GetChar());
        keyWordLetters.value[slot].Position = index;
    }
    CheckWinCondition();
}

void NumbersMinigame::OnKeywordLetterClicked(int index) {
    if (index >= 0 && index < static_cast<int>(keyWordLetters.value.size())) {
        keyWordLetters.value[index].Reset();
    }
}

}  // namespace game
