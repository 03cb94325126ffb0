#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

namespace game {

// Keeps a language-dependent picture current: `EN` while the language is "EN", `RU` otherwise.
class ImageLocalizer : public engine::ComponentOf<ImageLocalizer> {
public:
    std::shared_ptr<const engine::Sprite> RU;
    std::shared_ptr<const engine::Sprite> EN;

    ImageLocalizer() = default;

    void OnLocalizationChanged();

protected:
    void Awake() override;
    void Start() override;

private:
    engine::InstanceOnly<engine::Image*> image{nullptr};
};

}  // namespace game
