/*
 * Simulates playback by bookkeeping: a table holds the state of the voices, a separate log the
 * calls that took effect. Whether a voice still plays is worked out on request from its start time
 * and the unscaled clock, so nothing needs a per-frame update. State changes before the log entry
 * is written, because the entry copies it. Voices stay in the table after they end, so their clip
 * names can still be asked for.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"

namespace engine {

VoiceId RecordingAudioBackend::Play(const AudioClip& clip, float volume, bool loop) {
    const VoiceId id = next_++;
    Voice& v = voices_[id];
    v.clip = clip.name();
    v.volume = volume;
    v.length = clip.length();
    v.loop = loop;
    v.startMicros = Time::UnscaledTimeMicros();
    Write(AudioRecord::Kind::Play, id, &v);
    return id;
}

void RecordingAudioBackend::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    // A voice that ended by itself or was stopped before leaves no Stop record.
    if (it == voices_.end() || !IsPlaying(voice)) {
        return;
    }
    it->second.stopped = true;
    Write(AudioRecord::Kind::Stop, voice, &it->second);
}

void RecordingAudioBackend::SetVolume(VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !IsPlaying(voice) || it->second.volume == volume) {
        return;
    }
    it->second.volume = volume;
    Write(AudioRecord::Kind::Volume, voice, &it->second);
}

bool RecordingAudioBackend::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.stopped) {
        return false;
    }
    const Voice& v = it->second;
    if (v.loop || v.length <= 0.0f) {
        return true;
    }
    // A clip of 1.5 s started at 2000000 no longer plays at 3500000: reaching the length counts as
    // ended.
    const double played = static_cast<double>(Time::UnscaledTimeMicros() - v.startMicros) / 1e6;
    return played < static_cast<double>(v.length);
}

void RecordingAudioBackend::SetPaused(bool paused) {
    if (paused == paused_) {
        return;
    }
    paused_ = paused;
    Write(paused ? AudioRecord::Kind::Pause : AudioRecord::Kind::Resume, 0, nullptr);
}

float RecordingAudioBackend::VolumeOf(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && IsPlaying(voice) ? it->second.volume : -1.0f;
}

std::vector<VoiceId> RecordingAudioBackend::PlayingVoices() const {
    std::vector<VoiceId> playing;
    // The map is sorted by id and ids count up, which gives start order.
    for (const auto& [id, v] : voices_) {
        if (IsPlaying(id)) {
            playing.push_back(id);
        }
    }
    return playing;
}

std::string RecordingAudioBackend::ClipOf(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() ? it->second.clip : std::string();
}

int RecordingAudioBackend::PlayCount(const std::string& clip) const {
    int count = 0;
    // Counted from the log, so ClearRecords resets it to 0 while voices play on.
    for (const AudioRecord& r : records_) {
        count += r.kind == AudioRecord::Kind::Play && r.clip == clip ? 1 : 0;
    }
    return count;
}

void RecordingAudioBackend::Write(AudioRecord::Kind kind, VoiceId voice, const Voice* v) {
    AudioRecord r;
    r.kind = kind;
    r.voice = voice;
    // Pause and Resume concern no voice and keep the record's defaults.
    if (v != nullptr) {
        r.clip = v->clip;
        r.volume = v->volume;
        r.loop = v->loop;
    }
    r.time = Time::unscaledTime();
    records_.push_back(std::move(r));
}

}  // namespace engine
