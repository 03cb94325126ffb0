#include "ui/LastSeenLabel.h"

#include <cstdio>

#include "app/GameApplication.h"
#include "engine/platform/Device.h"
#include "engine/ui/Text.h"
#include "story/StringsProject.h"

namespace game {

void LastSeenLabel::Awake() {
    text.value = GetComponent<engine::Text>();
}

void LastSeenLabel::OnEnable() {
    SetSeenAt(engine::Device::LocalNow());
}

void LastSeenLabel::SetSeenAt(const engine::LocalDateTime& moment) {
    char clock[8];
    std::snprintf(clock, sizeof clock, "%02d:%02d", moment.hour, moment.minute);
    seenAt.value = clock;
    Refresh();
}

void LastSeenLabel::Start() {
    if (StringsProject* strings = GameApplication::Strings.get())
        Subscribe(strings->OnLocalizationChanged, [this] { Refresh(); });
}

void LastSeenLabel::Refresh() {
    if (!text.value || !GameApplication::Strings) {
        return;
    }
    std::string label = GameApplication::Strings->GetById(ID);
    if (!seenAt.value.empty()) {
        label += " · " + seenAt.value;
    }
    text.value->SetText(label);
}

}  // namespace game
