#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;

// Plays a clip through a mixer group. Its voice's volume follows the source's volume and the
// group's gain (exposed volumes, snapshot transitions) frame by frame. A source on an inactive
// object neither plays nor waits: deactivating it stops its sound and drops a pending start.
// A clip whose file has not arrived yet (AudioClip::arrived) is silence: a loop starts the moment
// the file is there, a one-shot sound is skipped.
class AudioSource : public ComponentOf<AudioSource> {
public:
    std::shared_ptr<const AudioClip> clip;
    // Null: straight to the master group of the main mixer.
    AudioMixerGroup* outputAudioMixerGroup = nullptr;
    float volume = 1.0f;
    bool loop = false;
    bool mute = false;
    // Starts playing when the source becomes active and enabled.
    bool playOnAwake = false;

    AudioSource() = default;
    ~AudioSource() override;

    // Restarts the clip now. Ignored (logged) on an inactive object or without a clip.
    void Play();
    // Starts the clip after this many seconds of game time; a new call replaces the pending one.
    void PlayDelayed(float seconds);
    // Stops the sound and any pending start.
    void Stop();
    // Playing now; a start that is still pending, or a loop waiting for its file, does not count.
    bool isPlaying() const;
    bool isScheduled() const { return scheduledMicros_.value >= 0; }
    // The linear volume the voice gets: volume x the group chain's gain (0 when muted).
    float EffectiveVolume() const;

    // Starts the sources on one sample, for music stems that must stay in step.
    static void PlayTogether(const std::vector<AudioSource*>& sources);

    // A fade of its mixer group or a delayed start.
    double SecondsUntilDue() const override;

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StartVoice();
    void PushVolume();

    InstanceOnly<bool> warnedNoClip_{false};
    InstanceOnly<VoiceId> voice_{0};
    InstanceOnly<float> sentVolume_{-1.0f};
    InstanceOnly<std::int64_t> scheduledMicros_{-1};
    InstanceOnly<bool> waitingForClip_{false};
};

}  // namespace engine
