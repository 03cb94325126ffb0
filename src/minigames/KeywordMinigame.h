#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "minigames/Minigame.h"
#include "minigames/MinigameLetter.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace game {

class NegativeShakingEffect;
class PeekChat;
class ShootUpEffect;

// The keyword puzzles (the word and the number code): a row of empty slots for the keyword and
// rows of set letters below; tapping a set letter fills the first empty slot, tapping a filled
// slot empties it, and a full row of slots is judged. The keyboard does the same: a typed letter
// or digit takes the first set letter showing it, Backspace empties the last filled slot, Enter
// judges a full row. A wrong keyword turns the slots WrongColor while the panel shakes, then
// empties them; the right one pops the slots, then the run is won.
//
// Parts by path under the root: "DescriptionPanelForWord" and "DescriptionPanelForPicture"
// (each with a text "Description"; the picture panel's children named "Picture..." are the
// pictures), "Keyword/Container" (the slots), "LettersSet" (rows "Row0", "Row1"..., copies of
// `LettersRow` made when missing), "Blocking" (the overlay that swallows taps while an effect
// plays); a NegativeShakingEffect and a ShootUpEffect among its children.
class KeywordMinigame : public Minigame {
public:
    // Templates: copied for every set letter and every slot.
    const MinigameLetter* SetLetter = nullptr;
    const MinigameLetter* KeywordLetter = nullptr;
    // Copied for every row of set letters: the panel decides how a row lays out its letters.
    const engine::GameObject* LettersRow = nullptr;
    int LettersSetSize = 20;
    int LettersInRow = 10;
    engine::AudioSource* WrongAnswer = nullptr;
    engine::AudioSource* CorrectAnswer = nullptr;
    // The slots' background while a wrong keyword shakes.
    engine::Color WrongColor{0.85f, 0.3f, 0.3f, 1.0f};

    void SetWordMode();
    // Shows the picture children whose names contain `picture`, hides the other ones; false
    // when none matches (the riddle still shows its text).
    bool SetPictureMode(const std::string& picture);
    // A run in whichever mode was set last: every start rebuilds the slots and the set.
    void StartMinigame(const std::string& word, const std::string& description, std::int32_t id);
    void StartForWord(const std::string& word, const std::string& description, std::int32_t id);
    void StartForPicture(const std::string& word, const std::string& description,
                         const std::string& picture, std::int32_t id);

    // The buttons' actions.
    virtual void OnSetLetterClicked(int index) = 0;
    virtual void OnKeywordLetterClicked(int index) = 0;

    const std::u16string& KeyWord() const { return keyWord.value; }
    const std::vector<MinigameLetterHolder>& KeywordLetters() const { return keyWordLetters.value; }
    const std::vector<MinigameLetter*>& LettersSet() const { return lettersSet.value; }
    int RowCount() const { return static_cast<int>(lettersRowContainers.value.size()); }
    bool IsBlocked() const;
    // Its per-frame work is the keyboard's: only input brings it.
    double SecondsUntilDue() const override { return engine::kNeverDue; }

protected:
    KeywordMinigame() = default;
    KeywordMinigame(const KeywordMinigame& other) = default;

    void Awake() override;
    void Update() override;

    virtual void GenerateLetters() = 0;
    virtual void ShuffleLetters() {}
    void CheckWinCondition();
    int FirstEmptySlot() const;
    // The old set letters go at the end of the frame; their places in the rows are free now.
    void ClearLettersSet();

    engine::InstanceOnly<std::u16string> keyWord;
    engine::InstanceOnly<std::vector<MinigameLetterHolder>> keyWordLetters;
    engine::InstanceOnly<std::vector<MinigameLetter*>> lettersSet;

private:
    void SetKeyWord(const std::string& word);
    void SetDescription(const std::string& description);
    void ArrangeLetters();
    void AttachListeners();
    void RefreshUI();
    engine::GameObject* Row(int index);
    void WinEffect_OnEnd();
    void LoseEffect_OnEnd();
    void SetBlocking(bool active);
    // The keyboard's share: letters typed this frame, Backspace, Enter.
    void TakeKeys();
    void TypeLetter(char16_t letter);
    void EraseLastLetter();
    void ShowWrong(bool wrong);

    engine::InstanceOnly<engine::GameObject*> keyWordContainer{nullptr};
    engine::InstanceOnly<engine::GameObject*> blocking{nullptr};
    engine::InstanceOnly<engine::GameObject*> lettersSetContainer{nullptr};
    engine::InstanceOnly<std::vector<engine::GameObject*>> lettersRowContainers;
    engine::InstanceOnly<engine::GameObject*> descriptionForWord{nullptr};
    engine::InstanceOnly<engine::GameObject*> descriptionForPicture{nullptr};
    engine::InstanceOnly<NegativeShakingEffect*> loseEffect{nullptr};
    engine::InstanceOnly<PeekChat*> peek{nullptr};
    engine::InstanceOnly<ShootUpEffect*> winEffect{nullptr};
    // The current run's button actions, dropped with its letters.
    engine::InstanceOnly<std::vector<engine::Subscription>> letterActions;
    engine::InstanceOnly<std::vector<engine::Color>> slotColors;
};

}  // namespace game
