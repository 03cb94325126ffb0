#include "minigames/word/WordMinigame.h"

#include <random>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/ui/RectTransform.h"

namespace game {

void WordMinigame::StartRun(const MinigameRequest& request) {
    if (request.Tag.starts_with(PictureTag)) {
        // Every "M.PIC." goes, as the picture names never hold it.
        std::string picture = request.Tag;
        for (std::size_t at; (at = picture.find(PictureTag)) != std::string::npos;) {
            picture.erase(at, PictureTag.size());
        }
        SetPictureMode(picture);
    } else {
        SetWordMode();
    }
    StartMinigame(request.Extra, request.Description, request.NodeId);
}

void WordMinigame::GenerateLetters() {
    ClearLettersSet();
    for (char16_t c : keyWord.value) {
        lettersSet.value.push_back(MinigameLetter::Create(c, SetLetter, nullptr));
    }
    const int decoys = LettersSetSize - static_cast<int>(keyWord.value.size());
    for (int i = 0; i < decoys; ++i) {
        lettersSet.value.push_back(
            MinigameLetter::Create(GetRandomLetterFromAlphabet(), SetLetter, nullptr));
    }
    std::erase(lettersSet.value, nullptr);
}

void WordMinigame::ShuffleLetters() {
    // Each place swaps with one drawn from the whole set, not from the untouched rest.
    const std::size_t count = lettersSet.value.size();
    if (count == 0) {
        return;
    }
    std::uniform_int_distribution<std::size_t> pick(0, count - 1);
    for (std::size_t i = 0; i < count; ++i) {
        std::swap(lettersSet.value[i], lettersSet.value[pick(engine::Device::Random())]);
    }
}

void WordMinigame::OnSetLetterClicked(int index) {
    if (index < 0 || index >= static_cast<int>(lettersSet.value.size())) {
        return;
    }
    const int slot = FirstEmptySlot();
    if (slot != -1) {
        MinigameLetter* letter = lettersSet.value[index];
        keyWordLetters.value[slot].SetLetter(letter->GetChar(), index);
        letter->ClearLetter();
    }
    CheckWinCondition();
}

void WordMinigame::OnKeywordLetterClicked(int index) {
    if (index < 0 || index >= static_cast<int>(keyWordLetters.value.size())) {
        return;
    }
    MinigameLetterHolder& holder = keyWordLetters.value[index];
    if (holder.Position < 0 || holder.Position >= static_cast<int>(lettersSet.value.size())) {
        return;
    }
    lettersSet.value[holder.Position]->SetLetter(holder.Letter->GetChar());
    holder.Reset();
}

}  // namespace game
