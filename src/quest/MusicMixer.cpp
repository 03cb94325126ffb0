#include "quest/MusicMixer.h"

#include "engine/audio/AudioMixer.h"

namespace game {

void MusicMixer::TransitionTo(engine::AudioMixerSnapshot* snapshot, const char* name, float time) {
    if (snapshot) {
        snapshot->TransitionTo(time);
    }
    // Invoked even when the snapshot is null, so listeners still hear of the request.
    OnTransition.Invoke(name, time);
}

void MusicMixer::PlayNoMusic(bool instant) {
    TransitionTo(NoMusicSnapshot, "NoMusicSnapshot", instant ? 0.0f : SwitchTime);
}

void MusicMixer::PlayScaryMusic() {
    TransitionTo(ScarySnapshot, "ScarySnapshot", SwitchTime);
}

void MusicMixer::PlayDynamicMusic() {
    TransitionTo(DynamicSnapshot, "DynamicSnapshot", SwitchTime);
}

void MusicMixer::PlayCalmMusic() {
    TransitionTo(CalmSnapshot, "CalmSnapshot", SwitchTime);
}

void MusicMixer::PlayCalmBonusMusic() {
    TransitionTo(CalmBonusSnapshot, "CalmBonusSnapshot", SwitchTime);
}

}  // namespace game
