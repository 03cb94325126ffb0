#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

// One letter button of a puzzle: a set letter or a keyword slot. Made as a copy of a template
// letter object; its Button is the first button in it (the object itself included) and the
// label the first text inside that button, so hiding the button hides the letter while the
// rest of the template (a slot's background) stays.
class MinigameLetter : public engine::ComponentOf<MinigameLetter> {
public:
    MinigameLetter() = default;
    MinigameLetter(const MinigameLetter&) = default;

    // A copy of the template named by the letter, under `parent` (none: left at the root),
    // showing the letter. The copy is made active, as templates are kept inactive.
    static MinigameLetter* Create(char16_t letter, const MinigameLetter* tmpl,
                                  engine::GameObject* parent);

    void SetLetter(char16_t value);
    // A space, and no button.
    void ClearLetter();
    char16_t GetChar() const { return letter.value; }
    engine::Button* GetButton();

protected:
    void Awake() override;

private:
    void FindParts();

    engine::InstanceOnly<engine::Button*> button{nullptr};
    engine::InstanceOnly<engine::Text*> letterUI{nullptr};
    engine::InstanceOnly<char16_t> letter{u' '};
    engine::InstanceOnly<bool> partsFound{false};
};

// One slot of a keyword: the letter object that shows it and, when filled, the index of the set
// letter that filled it (-1 when empty).
class MinigameLetterHolder {
public:
    explicit MinigameLetterHolder(MinigameLetter* letter) : Letter(letter) { Reset(); }

    MinigameLetter* Letter;
    int Position = -1;

    void SetLetter(char16_t letter, int position) {
        Letter->SetLetter(letter);
        Position = position;
    }
    void Reset() {
        Letter->ClearLetter();
        Position = -1;
    }
};

class ShootUpEffect;

// The win's pop over a keyword's slots; false when there is no pop to play, so that the caller
// ends the run at once.
bool PopKeyword(ShootUpEffect* pop, const std::vector<MinigameLetterHolder>& slots);

}  // namespace game
