#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// What the recording backend saw, in order.
struct AudioRecord {
    enum class Kind { Play, Stop, Volume, Pause, Resume };
    Kind kind = Kind::Play;
    VoiceId voice = 0;
    std::string clip;     // the clip's name
    float volume = 0.0f;  // Play and Volume
    bool loop = false;    // Play
    double time = 0.0;    // unscaled game time of the call
};

// Plays nothing and remembers every play, stop and volume change: the backend of headless runs
// and tests. A voice that does not loop ends when its clip's length has passed on the unscaled
// virtual clock (a clip of unknown length plays until stopped).
class RecordingAudioBackend : public AudioBackend {
public:
    VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetPaused(bool paused) override;
    const char* Name() const override { return "recording"; }

    const std::vector<AudioRecord>& Records() const { return records_; }
    void ClearRecords() { records_.clear(); }
    // The current volume of a voice still playing; negative when it is not.
    float VolumeOf(VoiceId voice) const;
    // Voices playing now, in start order.
    std::vector<VoiceId> PlayingVoices() const;
    // The clip name of a voice (also of one that ended); empty when unknown.
    std::string ClipOf(VoiceId voice) const;
    // How many Play records name this clip.
    int PlayCount(const std::string& clip) const;

private:
    struct Voice {
        std::string clip;
        float volume = 0.0f;
        float length = 0.0f;
        bool loop = false;
        bool stopped = false;
        std::int64_t startMicros = 0;
    };
    void Write(AudioRecord::Kind kind, VoiceId voice, const Voice* v);

    std::map<VoiceId, Voice> voices_;
    std::vector<AudioRecord> records_;
    VoiceId next_ = 1;
    bool paused_ = false;
};

}  // namespace engine
