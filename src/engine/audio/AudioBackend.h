#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;
class RecordingAudioBackend;

// One playing instance of a clip. 0 is "no voice"; ids are never reused, so a stale id held by a
// source whose sound ended long ago can never stop someone else's sound.
using VoiceId = std::uint64_t;

// Where sound goes. The engine talks to one backend: the SDL_mixer one when a device could be
// opened, otherwise (and in every headless run) the recording one. Having no audio device is
// never an error: the game plays silently.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts the clip at the given linear volume (0..1); 0 when it cannot be played.
    virtual VoiceId Play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // False once the voice was stopped or its clip has ended.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Suspends all output (application in the background) and resumes it.
    virtual void SetPaused(bool paused) = 0;
    // Voices started between Begin and End start on the same sample (music stems).
    virtual void BeginBatch() {}
    virtual void EndBatch() {}
    virtual const char* Name() const = 0;

    // The backend in use: a recording one until another is installed.
    static AudioBackend& Current();
    // Replaces the backend (null: a fresh recording one). Voices of the old one are gone.
    static void Install(std::unique_ptr<AudioBackend> backend);
    // The backend in use when it is the recording one, else null.
    static RecordingAudioBackend* Recording();
};

}  // namespace engine
