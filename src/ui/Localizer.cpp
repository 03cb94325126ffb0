#include "ui/Localizer.h"

#include "app/GameApplication.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "story/StringsProject.h"

namespace game {

void Localizer::Awake() {
    textComponent.value = GetComponent<engine::Text>();
    // A window opened during a frame starts its labels only in the next one: without the text
    // now, its first frame would be laid out empty and jump under the player's finger.
    LocalizeText();
}

void Localizer::Start() {
    if (StringsProject* strings = GameApplication::Strings.get())
        Subscribe(strings->OnLocalizationChanged, [this] { LocalizeText(); });
    LocalizeText();
}

void Localizer::SetID(std::int32_t id) {
    ID = id;
    LocalizeText();
}

void Localizer::LocalizeText() {
    if (!textComponent.value) {
        textComponent.value = GetComponent<engine::Text>();
    }
    if (textComponent.value && GameApplication::Strings) {
        textComponent.value->SetText(GameApplication::Strings->GetById(ID));
    }
}

}  // namespace game
