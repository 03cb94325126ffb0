#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// How often a loop waiting for its file looks for it (the file arrives between two frames).
constexpr double kLateClipPollSeconds = 0.25;

}  // namespace

// A copy takes the settings, never the original's voice or pending start.

AudioSource::~AudioSource() {
    if (voice_.value != 0) {
        AudioBackend::Current().Stop(voice_.value);
    }
}

void AudioSource::Play() {
    if (!gameObject() || !isActiveAndEnabled()) {
        Log::Warning("An audio source on an inactive object cannot play");
        return;
    }
    scheduledMicros_.value = -1;
    StartVoice();
}

void AudioSource::PlayDelayed(float seconds) {
    if (!gameObject() || !isActiveAndEnabled()) {
        Log::Warning("An audio source on an inactive object cannot play");
        return;
    }
    if (!(seconds > 0.0f)) {
        Play();
        return;
    }
    scheduledMicros_.value =
        Time::TimeMicros() +
        static_cast<std::int64_t>(std::llround(static_cast<double>(seconds) * 1e6));
}

void AudioSource::Stop() {
    scheduledMicros_.value = -1;
    waitingForClip_.value = false;
    if (voice_.value != 0) {
        AudioBackend::Current().Stop(voice_.value);
        voice_.value = 0;
    }
}

bool AudioSource::isPlaying() const {
    return voice_.value != 0 && AudioBackend::Current().IsPlaying(voice_.value);
}

float AudioSource::EffectiveVolume() const {
    if (mute) {
        return 0.0f;
    }
    const AudioMixerGroup* group =
        outputAudioMixerGroup ? outputAudioMixerGroup : AudioMixer::Main().master();
    // Only the source's own volume is clamped; a group above 0 dB can lift the result over 1.
    return Clamp01(volume) * group->Gain();
}

void AudioSource::PlayTogether(const std::vector<AudioSource*>& sources) {
    AudioBackend& backend = AudioBackend::Current();
    backend.BeginBatch();
    for (AudioSource* s : sources) {
        if (s) {
            s->Play();
        }
    }
    backend.EndBatch();
}

void AudioSource::OnEnable() {
    if (playOnAwake) {
        Play();
    }
}

double AudioSource::SecondsUntilDue() const {
    const AudioMixerGroup* group =
        outputAudioMixerGroup ? outputAudioMixerGroup : AudioMixer::Main().master();
    if (voice_.value != 0 && group->Fading()) {
        return 0.0;  // its volume follows the fade frame by frame
    }
    if (waitingForClip_.value) {
        return kLateClipPollSeconds;
    }
    if (scheduledMicros_.value < 0) {
        return kNeverDue;
    }
    return Time::UnscaledSecondsFor(
        static_cast<double>(scheduledMicros_.value - Time::TimeMicros()) / 1e6);
}

void AudioSource::Update() {
    if (waitingForClip_.value && clip && clip->arrived()) {
        StartVoice();
    }
    if (scheduledMicros_.value >= 0 && Time::TimeMicros() >= scheduledMicros_.value) {
        scheduledMicros_.value = -1;
        StartVoice();
    }
    if (voice_.value != 0) {
        PushVolume();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::StartVoice() {
    AudioBackend& backend = AudioBackend::Current();
    if (voice_.value != 0) {
        backend.Stop(voice_.value);
        voice_.value = 0;
    }
    if (!clip) {
        // Once per source: a missing sound file must not flood the log with every bubble.
        if (!warnedNoClip_.value) {
            warnedNoClip_.value = true;
            Log::Warning("Audio source on \"" + gameObject()->name + "\" has no clip");
        }
        return;
    }
    waitingForClip_.value = false;
    if (!clip->arrived()) {
        waitingForClip_.value = loop;
        return;
    }
    sentVolume_.value = EffectiveVolume();
    voice_.value = backend.Play(*clip, sentVolume_.value, loop);
}

void AudioSource::PushVolume() {
    const float v = EffectiveVolume();
    if (v != sentVolume_.value) {
        sentVolume_.value = v;
        AudioBackend::Current().SetVolume(voice_.value, v);
    }
}

}  // namespace engine
