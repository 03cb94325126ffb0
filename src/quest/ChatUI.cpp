#include "quest/ChatUI.h"

#include "engine/core/GameObject.h"

namespace game {

void ChatUI::Awake() {
    FindParts();
}

void ChatUI::FindParts() {
    if (partsFound) {
        return;
    }
    partsFound = true;
    engine::GameObject* root = gameObject();
    mainBackground = root->Find("MainBackground");
    bonusBackground = root->Find("BonusBackground");
    magpieAvatar = root->Find("TopPanel/MagpieAvatar");
    magpieName = root->Find("TopPanel/MagpieName");
    operatorAvatar = root->Find("TopPanel/OperatorAvatar");
    operatorName = root->Find("TopPanel/OperatorName");
}

void ChatUI::SetupUI(bool bonus) {
    FindParts();
    for (engine::GameObject* part : {mainBackground.value, magpieAvatar.value, magpieName.value}) {
        if (part)
            part->SetActive(!bonus);
    }
    for (engine::GameObject* part :
         {bonusBackground.value, operatorAvatar.value, operatorName.value}) {
        if (part)
            part->SetActive(bonus);
    }
}

}  // namespace game
