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

namespace game {

void KeywordMinigame::Awake() {
    engine::GameObject* root = gameObject();
    descriptionForWord = root->Find("DescriptionPanelForWord");
    descriptionForPicture = root->Find("DescriptionPanelForPicture");
    blocking = root->Find("Blocking");
    keyWordContainer = root->Find("Keyword/Container");
    if (!keyWordContainer) {
        engine::Log::Error(gameObject()->name + ": no \"Keyword/Container\" for the slots");
        keyWordContainer = root;
    }
    lettersSetContainer = root->Find("LettersSet");
    if (!lettersSetContainer) {
        lettersSetContainer = engine::GameObject::Create("LettersSet", root);
        lettersSetContainer->AddComponent<engine::RectTransform>();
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
    peek = root->GetComponentInChildren<PeekChat>(true);
    loseEffect = root->GetComponentInChildren<NegativeShakingEffect>(true);
    winEffect = root->GetComponentInChildren<ShootUpEffect>(true);
    if (winEffect) {
        Subscribe(winEffect->OnEnd, [this] { WinEffect_OnEnd(); });
    }
    if (loseEffect) {
        Subscribe(loseEffect->OnEnd, [this] { LoseEffect_OnEnd(); });
    }
    SetBlocking(false);
    Hide();
}

engine::GameObject* KeywordMinigame::Row(int index) {
    if (index < static_cast<int>(lettersRowContainers.size())) {
        return lettersRowContainers[index];
    }
    const std::string name = "Row" + std::to_string(index);
    engine::GameObject* row = lettersSetContainer->Find(name);
    if (!row) {
        row = engine::GameObject::Create(name, lettersSetContainer);
        row->AddComponent<engine::RectTransform>();
    }
    ConfigureRow(row);
    lettersRowContainers->push_back(row);
    return row;
}

void KeywordMinigame::SetBlocking(bool active) {
    if (blocking && blocking->activeSelf() != active) {
        blocking->SetActive(active);
    }
}

bool KeywordMinigame::IsBlocked() const {
    return blocking && blocking->activeSelf();
}

void KeywordMinigame::SetWordMode() {
    if (descriptionForWord) {
        descriptionForWord->SetActive(true);
    }
    if (descriptionForPicture) {
        descriptionForPicture->SetActive(false);
    }
}

bool KeywordMinigame::SetPictureMode(const std::string& picture) {
    if (descriptionForWord) {
        descriptionForWord->SetActive(false);
    }
    if (!descriptionForPicture) {
        return false;
    }
    descriptionForPicture->SetActive(true);
    bool found = false;
    for (engine::GameObject* child : descriptionForPicture->children()) {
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
    isComplete = false;
    nodeID = id;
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
    winPhrase = word;
    keyWord = Letters::ToUpper(Letters::FromUtf8(word));
    for (MinigameLetterHolder& holder : keyWordLetters.value) {
        // Gone from the row now, destroyed at the end of the frame.
        holder.Letter->gameObject()->SetActive(false);
        engine::Destroy(holder.Letter->gameObject());
    }
    keyWordLetters->clear();
    for (char16_t c : keyWord.value) {
        (void)c;
        MinigameLetter* slot = MinigameLetter::Create(u'?', KeywordLetter, keyWordContainer);
        if (slot) {
            keyWordLetters->emplace_back(slot);
        }
    }
}

void KeywordMinigame::SetDescription(const std::string& description) {
    engine::GameObject* panel = descriptionForWord && descriptionForWord->activeSelf()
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
    lettersSet->clear();
}

void KeywordMinigame::ArrangeLetters() {
    const int capacity = RowCount() * LettersInRow;
    if (static_cast<int>(lettersSet.size()) > capacity) {
        // More letters than the rows were made for: more rows, so every letter can be tapped.
        engine::Log::Warning(gameObject()->name + ": " + std::to_string(lettersSet.size()) +
                             " letters do not fit " + std::to_string(capacity) + " places");
    }
    for (std::size_t i = 0; i < lettersSet.size(); ++i) {
        lettersSet[i]->gameObject()->SetParent(Row(static_cast<int>(i) / LettersInRow));
    }
}

void KeywordMinigame::AttachListeners() {
    letterActions->clear();
    for (std::size_t i = 0; i < lettersSet.size(); ++i) {
        if (engine::Button* button = lettersSet[i]->GetButton()) {
            const int index = static_cast<int>(i);
            letterActions->push_back(
                button->onClick.Subscribe([this, index] { OnSetLetterClicked(index); }));
        }
    }
    for (std::size_t k = 0; k < keyWordLetters.size(); ++k) {
        if (engine::Button* button = keyWordLetters[k].Letter->GetButton()) {
            const int index = static_cast<int>(k);
            letterActions->push_back(
                button->onClick.Subscribe([this, index] { OnKeywordLetterClicked(index); }));
        }
    }
}

void KeywordMinigame::RefreshUI() {
    if (auto* rect = lettersSetContainer->GetComponent<engine::RectTransform>()) {
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    }
}

int KeywordMinigame::FirstEmptySlot() const {
    for (std::size_t k = 0; k < keyWordLetters.size(); ++k) {
        if (keyWordLetters[k].Position == -1) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

void KeywordMinigame::CheckWinCondition() {
    if (FirstEmptySlot() != -1) {
        return;
    }
    for (std::size_t k = 0; k < keyWordLetters.size(); ++k) {
        if (k >= keyWord->size() || keyWordLetters[k].Letter->GetChar() != keyWord.value[k]) {
            SetBlocking(true);
            ShowWrong(true);
            if (WrongAnswer) {
                WrongAnswer->Play();
            }
            if (loseEffect) {
                loseEffect->Play();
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
    if (winEffect) {
        std::vector<engine::RectTransform*> slots;
        for (const MinigameLetterHolder& holder : keyWordLetters.value) {
            slots.push_back(holder.Letter->GetComponent<engine::RectTransform>());
        }
        winEffect->Objects = std::move(slots);
        winEffect->Play();
    } else {
        WinEffect_OnEnd();
    }
}

void KeywordMinigame::LoseEffect_OnEnd() {
    ShowWrong(false);
    // The wrong keyword goes back to the set: the next try starts from empty slots.
    for (int k = static_cast<int>(keyWordLetters.size()) - 1; k >= 0; --k) {
        if (keyWordLetters[k].Position != -1)
            OnKeywordLetterClicked(k);
    }
    SetBlocking(false);
}

void KeywordMinigame::ShowWrong(bool wrong) {
    if (wrong)
        slotColors->clear();
    for (std::size_t k = 0; k < keyWordLetters.size(); ++k) {
        // A filled slot shows its letter's tile.
        engine::Button* tile = keyWordLetters[k].Letter->GetButton();
        auto* image = tile ? tile->GetComponent<engine::Image>() : nullptr;
        if (!image) {
            if (wrong)
                slotColors->push_back(engine::Color::White());
            continue;
        }
        if (wrong) {
            slotColors->push_back(image->color);
            image->color = WrongColor;
        } else if (k < slotColors->size()) {
            image->color = slotColors.value[k];
        }
    }
}

void KeywordMinigame::Update() {
    if (*isRunning && !*isComplete && !IsBlocked())
        TakeKeys();
}

void KeywordMinigame::TakeKeys() {
    // While the player looks at the chat the puzzle waits as it is.
    if (peek && peek->IsPeeking())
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
    for (std::size_t i = 0; i < lettersSet.size(); ++i) {
        if (lettersSet[i]->GetChar() == letter) {
            OnSetLetterClicked(static_cast<int>(i));
            return;
        }
    }
}

void KeywordMinigame::EraseLastLetter() {
    for (int k = static_cast<int>(keyWordLetters.size()) - 1; k >= 0; --k) {
        if (keyWordLetters[k].Position != -1) {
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
