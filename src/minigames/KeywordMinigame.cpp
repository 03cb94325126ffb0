#include "minigames/KeywordMinigame.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fx/NegativeShakingEffect.h"
#include "fx/ShootUpEffect.h"
#include "minigames/Letters.h"
#include "minigames/PeekChat.h"
#include "minigames/PuzzlePanelPaths.h"

namespace game {

void KeywordMinigame::Awake() {
    engine::GameObject* root = gameObject();
    descriptionForWord.value = root->Find("DescriptionPanelForWord");
    descriptionForPicture.value = root->Find("DescriptionPanelForPicture");
    blocking.value = root->Find("Blocking");
    keyWordContainer.value = root->Find(PuzzlePanelPaths::kKeywordContainer);
    if (!keyWordContainer.value) {
        engine::Log::Error(gameObject()->name + ": no \"Keyword/Container\" for the slots");
        keyWordContainer.value = root;
    }
    lettersSetContainer.value = root->Find("LettersSet");
    if (!lettersSetContainer.value) {
        lettersSetContainer.value = engine::GameObject::Create("LettersSet", root);
        lettersSetContainer.value->AddComponent<engine::RectTransform>();
    }
    if (LettersInRow < 1) {
        engine::Log::Error(gameObject()->name + ": LettersInRow must be at least 1");
        LettersInRow = 1;
    }
    int rows = LettersSetSize / LettersInRow;
    if (LettersSetSize % LettersInRow != 0 || rows < 1) {
        // A short last row rather than letters with no row to stand in.
        engine::Log::Warning(gameObject()->name + ": LettersSetSize " +
                             std::to_string(LettersSetSize) +
                             " is not a multiple of LettersInRow " + std::to_string(LettersInRow));
        rows = std::max(1, (LettersSetSize + LettersInRow - 1) / LettersInRow);
    }
    for (int i = 0; i < rows; ++i) {
        Row(i);
    }
    peek.value = root->GetComponentInChildren<PeekChat>(true);
    loseEffect.value = root->GetComponentInChildren<NegativeShakingEffect>(true);
    winEffect.value = root->GetComponentInChildren<ShootUpEffect>(true);
    if (winEffect.value) {
        Subscribe(winEffect.value->OnEnd, [this] { WinEffect_OnEnd(); });
    }
    if (loseEffect.value) {
        Subscribe(loseEffect.value->OnEnd, [this] { LoseEffect_OnEnd(); });
    }
    SetBlocking(false);
    Hide();
}

engine::GameObject* KeywordMinigame::Row(int index) {
    if (index < static_cast<int>(lettersRowContainers.value.size())) {
        return lettersRowContainers.value[index];
    }
    const std::string name = "Row" + std::to_string(index);
    engine::GameObject* row = lettersSetContainer.value->Find(name);
    if (!row && LettersRow) {
        row = engine::Instantiate(LettersRow, lettersSetContainer.value);
        row->name = name;
    } else if (!row) {
        row = engine::GameObject::Create(name, lettersSetContainer.value);
        row->AddComponent<engine::RectTransform>();
    }
    lettersRowContainers.value.push_back(row);
    return row;
}

void KeywordMinigame::SetBlocking(bool active) {
    if (blocking.value && blocking.value->activeSelf() != active) {
        blocking.value->SetActive(active);
    }
}

bool KeywordMinigame::IsBlocked() const {
    return blocking.value && blocking.value->activeSelf();
}

void KeywordMinigame::SetWordMode() {
    if (descriptionForWord.value) {
        descriptionForWord.value->SetActive(true);
    }
    if (descriptionForPicture.value) {
        descriptionForPicture.value->SetActive(false);
    }
}

bool KeywordMinigame::SetPictureMode(const std::string& picture) {
    if (descriptionForWord.value) {
        descriptionForWord.value->SetActive(false);
    }
    if (!descriptionForPicture.value) {
        return false;
    }
    descriptionForPicture.value->SetActive(true);
    bool found = false;
    for (engine::GameObject* child : descriptionForPicture.value->children()) {
        if (!child->name.starts_with("Picture")) {
            continue;
        }
        const bool shown = !picture.empty() && child->name.find(picture) != std::string::npos;
        child->SetActive(shown);
        found = found || shown;
    }
    if (!found) {
        engine::Log::Warning(gameObject()->name + ": no picture named \"" + picture + "\"");
    }
    return found;
}

void KeywordMinigame::StartForWord(const std::string& word, const std::string& description,
                                   std::int32_t id) {
    SetWordMode();
    StartMinigame(word, description, id);
}

void KeywordMinigame::StartForPicture(const std::string& word, const std::string& description,
                                      const std::string& picture, std::int32_t id) {
    SetPictureMode(picture);
    StartMinigame(word, description, id);
}

void KeywordMinigame::StartMinigame(const std::string& word, const std::string& description,
                                    std::int32_t id) {
    isComplete.value = false;
    nodeID.value = id;
    // A run left mid-effect must not leave the next one blocked.
    SetBlocking(false);
    SetKeyWord(word);
    SetDescription(description);
    GenerateLetters();
    ShuffleLetters();
    ArrangeLetters();
    AttachListeners();
    RefreshUI();
    Show();
}

void KeywordMinigame::SetKeyWord(const std::string& word) {
    winPhrase.value = word;
    keyWord.value = Letters::ToUpper(Letters::FromUtf8(word));
    for (MinigameLetterHolder& holder : keyWordLetters.value) {
        // Gone from the row now, destroyed at the end of the frame.
        holder.Letter->gameObject()->SetActive(false);
        engine::Destroy(holder.Letter->gameObject());
    }
    keyWordLetters.value.clear();
    for (char16_t c : keyWord.value) {
        (void)c;
        MinigameLetter* slot = MinigameLetter::Create(u'?', KeywordLetter, keyWordContainer.value);
        if (slot) {
            keyWordLetters.value.emplace_back(slot);
        }
    }
}

void KeywordMinigame::SetDescription(const std::string& description) {
    engine::GameObject* panel = descriptionForWord.value && descriptionForWord.value->activeSelf()
                                    ? descriptionForWord.value
                                    : descriptionForPicture.value;
    engine::GameObject* label = panel ? panel->Find("Description") : nullptr;
    if (auto* text = label ? label->GetComponent<engine::Text>() : nullptr) {
        text->SetText(description);
    }
}

void KeywordMinigame::ClearLettersSet() {
    for (MinigameLetter* letter : lettersSet.value) {
        letter->gameObject()->SetActive(false);
        engine::Destroy(letter->gameObject());
    }
    lettersSet.value.clear();
}

void KeywordMinigame::ArrangeLetters() {
    const int capacity = RowCount() * LettersInRow;
    if (static_cast<int>(lettersSet.value.size()) > capacity) {
        // More letters than the rows were made for: more rows, so every letter can be tapped.
        engine::Log::Warning(gameObject()->name + ": " + std::to_string(lettersSet.value.size()) +
                             " letters do not fit " + std::to_string(capacity) + " places");
    }
    for (std::size_t i = 0; i < lettersSet.value.size(); ++i) {
        lettersSet.value[i]->gameObject()->SetParent(Row(static_cast<int>(i) / LettersInRow));
    }
}

void KeywordMinigame::AttachListeners() {
    letterActions.value.clear();
    for (std::size_t i = 0; i < lettersSet.value.size(); ++i) {
        if (engine::Button* button = lettersSet.value[i]->GetButton()) {
            const int index = static_cast<int>(i);
            letterActions.value.push_back(
                button->onClick.Subscribe([this, index] { OnSetLetterClicked(index); }));
        }
    }
    for (std::size_t k = 0; k < keyWordLetters.value.size(); ++k) {
        if (engine::Button* button = keyWordLetters.value[k].Letter->GetButton()) {
            const int index = static_cast<int>(k);
            letterActions.value.push_back(
                button->onClick.Subscribe([this, index] { OnKeywordLetterClicked(index); }));
        }
    }
}

void KeywordMinigame::RefreshUI() {
    if (auto* rect = lettersSetContainer.value->GetComponent<engine::RectTransform>()) {
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    }
}

int KeywordMinigame::FirstEmptySlot() const {
    for (std::size_t k = 0; k < keyWordLetters.value.size(); ++k) {
        if (keyWordLetters.value[k].Position == -1) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

void KeywordMinigame::CheckWinCondition() {
    if (FirstEmptySlot() != -1) {
        return;
    }
    for (std::size_t k = 0; k < keyWordLetters.value.size(); ++k) {
        if (k >= keyWord.value.size() ||
            keyWordLetters.value[k].Letter->GetChar() != keyWord.value[k]) {
            SetBlocking(true);
            ShowWrong(true);
            if (WrongAnswer) {
                WrongAnswer->Play();
            }
            if (loseEffect.value) {
                loseEffect.value->Play();
            } else {
                LoseEffect_OnEnd();
            }
            return;
        }
    }
    SetBlocking(true);
    if (CorrectAnswer) {
        CorrectAnswer->Play();
    }
    if (!PopKeyword(winEffect.value, keyWordLetters.value)) {
        WinEffect_OnEnd();
    }
}

void KeywordMinigame::LoseEffect_OnEnd() {
    ShowWrong(false);
    // The wrong keyword goes back to the set: the next try starts from empty slots.
    for (int k = static_cast<int>(keyWordLetters.value.size()) - 1; k >= 0; --k) {
        if (keyWordLetters.value[k].Position != -1)
            OnKeywordLetterClicked(k);
    }
    SetBlocking(false);
}

void KeywordMinigame::ShowWrong(bool wrong) {
    if (wrong)
        slotColors.value.clear();
    for (std::size_t k = 0; k < keyWordLetters.value.size(); ++k) {
        // A filled slot shows its letter's tile.
        engine::Button* tile = keyWordLetters.value[k].Letter->GetButton();
        auto* image = tile ? tile->GetComponent<engine::Image>() : nullptr;
        if (!image) {
            if (wrong)
                slotColors.value.push_back(engine::Color::White());
            continue;
        }
        if (wrong) {
            slotColors.value.push_back(image->color);
            image->color = WrongColor;
        } else if (k < slotColors.value.size()) {
            image->color = slotColors.value[k];
        }
    }
}

void KeywordMinigame::Update() {
    if (isRunning.value && !isComplete.value && !IsBlocked())
        TakeKeys();
}

void KeywordMinigame::TakeKeys() {
    // While the player looks at the chat the puzzle waits as it is.
    if (peek.value && peek.value->IsPeeking())
        return;
    for (char16_t c : Letters::ToUpper(Letters::FromUtf8(engine::Input::textInput()))) {
        if (IsBlocked())
            return;  // the row was judged on the way
        TypeLetter(c);
    }
    if (engine::Input::GetKeyDown(engine::Key::Backspace))
        EraseLastLetter();
    if (engine::Input::GetKeyDown(engine::Key::Return))
        CheckWinCondition();
}

void KeywordMinigame::TypeLetter(char16_t letter) {
    if (letter == u' ')
        return;
    for (std::size_t i = 0; i < lettersSet.value.size(); ++i) {
        if (lettersSet.value[i]->GetChar() == letter) {
            OnSetLetterClicked(static_cast<int>(i));
            return;
        }
    }
}

void KeywordMinigame::EraseLastLetter() {
    for (int k = static_cast<int>(keyWordLetters.value.size()) - 1; k >= 0; --k) {
        if (keyWordLetters.value[k].Position != -1) {
            OnKeywordLetterClicked(k);
            return;
        }
    }
}

void KeywordMinigame::WinEffect_OnEnd() {
    SetBlocking(false);
    Win();
}

}  // namespace game
