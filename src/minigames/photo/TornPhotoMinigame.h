#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "minigames/Minigame.h"

namespace engine {
class AudioSource;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class TornPhotoPart;

// The torn photo: its pieces scattered over the panel, each dragged to its own place. When the
// last one has settled, the whole photograph shows with a flash and the run is won at the end of
// the flash. No keyword, no wrong answer.
//
// Parts by path under the root: "CentralPanel/Parts" (the pieces are its children, each laid out
// at its place), "CentralPanel/Completed" (the whole photograph, over the pieces' places),
// "CentralPanel/Description", "CentralPanel/Blocking".
class TornPhotoMinigame : public engine::ComponentOf<TornPhotoMinigame, Minigame> {
public:
    TornPhotoMinigame() = default;
    TornPhotoMinigame(const TornPhotoMinigame& other) = default;

    engine::AudioSource* WinSound = nullptr;

    // The node tag that starts it.
    static constexpr std::string_view Tag = "M.PHOTO";

    // A run. The first scatters the pieces as they start; a later one in the same visit puts
    // every piece back loose and scatters it anew, and hides the whole photograph again.
    void StartMinigame(const std::string& phrase, const std::string& description, std::int32_t id);

    const std::vector<TornPhotoPart*>& Photos() const { return photos.value; }
    engine::Image* Completed() const { return completed.value; }
    float AnimationDuration() const { return animationDuration; }
    float AnimationRatio() const { return animationRatio; }
    float AnimationTimeLeft() const { return animationTimeLeft.value; }
    // The whole photograph stays this long after its flash before the chat comes back.
    float HoldDuration() const { return holdDuration; }

protected:
    void StartRun(const MinigameRequest& request) override {
        StartMinigame(request.Extra, request.Description, request.NodeId);
    }
    void Awake() override;
    void FixedUpdate() override;

private:
    void InitializePhotoParts();
    void TornPhotoMinigame_OnProperPlace();
    void StartWinAnimation();
    engine::Rect PhotoArea() const;
    void SetCompletedLook(float flash, float alpha);

    float animationDuration = 1.5f;
    float animationRatio = 0.04f;
    float holdDuration = 2.0f;

    engine::InstanceOnly<engine::GameObject*> blocking{nullptr};
    engine::InstanceOnly<std::vector<TornPhotoPart*>> photos;
    engine::InstanceOnly<engine::Image*> completed{nullptr};
    engine::InstanceOnly<engine::Text*> descriptionText{nullptr};
    engine::InstanceOnly<float> animationTimeLeft{0.0f};
    engine::InstanceOnly<float> holdTimeLeft{0.0f};
};

}  // namespace game
