#pragma once

#include <memory>
#include <string>

#include "app/BuildSettings.h"
#include "engine/core/Component.h"

namespace engine {
class Animator;
class Image;
struct Sprite;
}  // namespace engine

namespace game {

// Opens the game's social group page, with an icon and an address per display language.
class SocialGroupButton : public engine::ComponentOf<SocialGroupButton> {
public:
    std::shared_ptr<const engine::Sprite> RuIcon;
    std::shared_ptr<const engine::Sprite> EnIcon;
    std::string RuLink = BuildSettings::SocialGroupPageRu;
    std::string EnLink = BuildSettings::SocialGroupPageEn;

    SocialGroupButton() = default;

    void Show();
    void OpenGroup();

protected:
    void Start() override;

private:
    void UpdateIcon();
    static bool Russian();

    engine::InstanceOnly<engine::Animator*> appearAnimator{nullptr};
    engine::InstanceOnly<engine::Image*> image{nullptr};
};

}  // namespace game
