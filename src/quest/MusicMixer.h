#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class AudioMixerSnapshot;
}

namespace game {

// Switches the mood of the music by timed transitions between mixer snapshots (each snapshot
// makes one mood's track audible). The snapshots are set by the scene.
class MusicMixer : public engine::ComponentOf<MusicMixer> {
public:
    engine::AudioMixerSnapshot* ScarySnapshot = nullptr;
    engine::AudioMixerSnapshot* CalmSnapshot = nullptr;
    engine::AudioMixerSnapshot* CalmBonusSnapshot = nullptr;
    engine::AudioMixerSnapshot* DynamicSnapshot = nullptr;
    engine::AudioMixerSnapshot* NoMusicSnapshot = nullptr;
    // Length of a mood transition, seconds.
    float SwitchTime = 1.0f;

    // Every transition asked for: the snapshot field's name ("ScarySnapshot"...) and its time.
    engine::Event<const std::string&, float> OnTransition;

    MusicMixer() = default;
    MusicMixer(const MusicMixer& other) = default;
    MusicMixer& operator=(const MusicMixer&) = delete;

    void PlayNoMusic(bool instant);
    void PlayScaryMusic();
    void PlayDynamicMusic();
    void PlayCalmMusic();
    void PlayCalmBonusMusic();

private:
    void TransitionTo(engine::AudioMixerSnapshot* snapshot, const char* name, float time);
};

}  // namespace game
