#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace game {

// Keeps a fixed label (a button, a caption) in the current language: it shows the string of
// `ID` from the moment it wakes and again after every language switch.
class Localizer : public engine::ComponentOf<Localizer> {
public:
    std::int32_t ID = 0;

    Localizer() = default;
    explicit Localizer(std::int32_t id) : ID(id) {}

    void SetID(std::int32_t id);
    void LocalizeText();

protected:
    void Awake() override;
    void Start() override;

private:
    engine::InstanceOnly<engine::Text*> textComponent{nullptr};
};

}  // namespace game
