#include "ui/LastSeenLabel.h"

#include <cstdio>

#include "app/GameApplication.h"
#include "engine/platform/Device.h"
#include "engine/ui/Text.h"
#include "story/StringsProject.h"

namespace game {

void LastSeenLabel::Awake() {
    text = GetComponent<engine::Text>();
}

void LastSeenLabel::OnEnable() {
    SetSeenAt(engine::Device::LocalNow());
}

void LastSeenLabel::SetSeenAt(const engine::LocalDateTime& moment) {
    char clock[8];
    std::snprintf(clock, sizeof clock, "%02d:%02d", moment.hour, moment.minute);
    seenAt = clock;
    Refresh();
}

void LastSeenLabel::Start() {
    if (StringsProject* strings = GameApplication::Strings.get())
        Subscribe(strings->OnLocalizationChanged, [this] { Refresh(); });
}

void LastSeenLabel::Refresh() {
    if (!text || !GameApplication::Strings) {
        return;
    }
    std::string label = GameApplication::Strings->GetById(ID);
    if (!seenAt->empty()) {
        label += " · " + *seenAt;
    }
    text->SetText(label);
}

}  // namespace game
