#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine::sdl {

// The SDL_mixer backend: each voice is a decoded chunk on a mixer channel with its own channel
// volume. Fades are not SDL_mixer's: the engine sets channel volumes frame by frame from the game
// clock, so they are deterministic.
class SdlAudio : public AudioBackend {
public:
    // Opens the audio device (initialising SDL's audio subsystem when needed). Null, logged as a
    // plain notice, when there is no device: the game then runs silent on the recording backend.
    static std::unique_ptr<SdlAudio> Open();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetPaused(bool paused) override;
    void BeginBatch() override;
    void EndBatch() override;
    const char* Name() const override { return "sdl_mixer"; }

private:
    SdlAudio(bool ownsSubsystem, unsigned device);
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    int FreeChannel();

    std::map<std::string, Mix_Chunk*> chunks_;  // by file path; null when it failed to decode
    std::vector<VoiceId> channelVoice_;         // which voice holds each channel (0: none)
    VoiceId next_ = 1;
    unsigned device_ = 0;  // SDL's id of the device SDL_mixer opened, 0 when unknown
    int batchDepth_ = 0;
    bool ownsSubsystem_ = false;
};

}  // namespace engine::sdl
