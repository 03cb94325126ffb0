#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/platform/Device.h"

namespace engine {
class Text;
}

namespace game {

// The contact's offline mark, as a messenger shows it: "offline · 12:34", the local time at
// which the mark appeared, in the current language.
class LastSeenLabel : public engine::ComponentOf<LastSeenLabel> {
public:
    std::int32_t ID = 0;  // the string of the word "offline"

    LastSeenLabel() = default;
    explicit LastSeenLabel(std::int32_t id) : ID(id) {}

    void Refresh();
    // The mark shows `moment` instead of the time it appeared (a wait resumed from a save).
    void SetSeenAt(const engine::LocalDateTime& moment);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    engine::InstanceOnly<engine::Text*> text{nullptr};
    engine::InstanceOnly<std::string> seenAt;  // "HH:MM"
};

}  // namespace game
