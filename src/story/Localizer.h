#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "story/LocalizationEvent.h"

namespace engine {
class Text;
}

namespace game {

// Keeps a fixed label (a button, a caption) in the current language: it shows the string of
// `ID` when its scene starts and again after every language switch.
class Localizer : public engine::ComponentOf<Localizer> {
public:
    std::int32_t ID = 0;

    Localizer() = default;
    explicit Localizer(std::int32_t id) : ID(id) {}
    Localizer(const Localizer& other) : engine::ComponentOf<Localizer>(other), ID(other.ID) {}
    Localizer& operator=(const Localizer&) = delete;

    void SetID(std::int32_t id);
    void LocalizeText();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Text* textComponent = nullptr;
    LocalizationEvent::Handle subscription = 0;
    // The table subscribed to: the application may replace its table, and the handle belongs
    // to the old one.
    const void* subscribedTable = nullptr;
};

}  // namespace game
