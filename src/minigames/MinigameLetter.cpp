#include "minigames/MinigameLetter.h"

#include "common/Entity.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fx/ShootUpEffect.h"
#include "minigames/Letters.h"

namespace game {

MinigameLetter* MinigameLetter::Create(char16_t letter, const MinigameLetter* tmpl,
                                       engine::GameObject* parent) {
    MinigameLetter* made = Entity::Create<MinigameLetter>(parent, tmpl, Letters::ToUtf8(letter));
    if (!made) {
        return nullptr;
    }
    made->gameObject()->SetActive(true);
    made->SetLetter(letter);
    return made;
}

void MinigameLetter::Awake() {
    FindParts();
}

void MinigameLetter::FindParts() {
    if (partsFound.value) {
        return;
    }
    partsFound.value = true;
    button.value = gameObject()->GetComponentInChildren<engine::Button>(true);
    if (button.value) {
        letterUI.value = button.value->gameObject()->GetComponentInChildren<engine::Text>(true);
    }
}

engine::Button* MinigameLetter::GetButton() {
    FindParts();
    return button.value;
}

void MinigameLetter::SetLetter(char16_t value) {
    FindParts();
    letter.value = value;
    if (button.value) {
        button.value->gameObject()->SetActive(true);
    }
    if (letterUI.value) {
        letterUI.value->SetText(Letters::ToUtf8(value));
    }
}

void MinigameLetter::ClearLetter() {
    FindParts();
    letter.value = u' ';
    if (button.value) {
        button.value->gameObject()->SetActive(false);
    }
    if (letterUI.value) {
        letterUI.value->SetText(" ");
    }
}

bool PopKeyword(ShootUpEffect* pop, const std::vector<MinigameLetterHolder>& slots) {
    if (!pop)
        return false;
    std::vector<engine::RectTransform*> objects;
    for (const MinigameLetterHolder& holder : slots)
        objects.push_back(holder.Letter->GetComponent<engine::RectTransform>());
    pop->Objects.value = std::move(objects);
    pop->Play();
    return true;
}

}  // namespace game
