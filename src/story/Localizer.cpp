#include "story/Localizer.h"

#include "app/GameApplication.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "story/StringsProject.h"

namespace game {

void Localizer::Awake() {
    textComponent = GetComponent<engine::Text>();
}

void Localizer::Start() {
    if (StringsProject* strings = GameApplication::Strings.get()) {
        subscription = strings->OnLocalizationChanged.Subscribe([this] { LocalizeText(); });
        subscribedTable = strings;
    }
    LocalizeText();
}

void Localizer::OnDestroy() {
    StringsProject* strings = GameApplication::Strings.get();
    // Each table numbers its handles from 1, so in another table this handle could belong to a
    // different observer.
    if (strings && strings == subscribedTable) {
        strings->OnLocalizationChanged.Unsubscribe(subscription);
    }
    subscribedTable = nullptr;
}

void Localizer::SetID(std::int32_t id) {
    ID = id;
    LocalizeText();
}

void Localizer::LocalizeText() {
    // SetID may run before Awake, so the component is looked up on demand.
    if (!textComponent) {
        textComponent = GetComponent<engine::Text>();
    }
    if (textComponent && GameApplication::Strings) {
        textComponent->SetText(GameApplication::Strings->GetById(ID));
    }
}

}  // namespace game
