#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine::sdl {

// The SDL_mixer backend: each voice is a decoded chunk on a mixer channel with its own channel
// volume. Fades are not SDL_mixer's: the engine sets channel volumes frame by frame from the game
// clock, so they are deterministic.
//
// A looping voice started silent (the music stems under a muted mood) starts playing only when it
// becomes audible, on the sample it would have reached had it played all along, so what is heard
// is the same and start-up does not pay for tracks nobody hears yet. Its file is decoded when it
// is first heard (see DecodeAhead for why not meanwhile on a thread of its own).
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
    // A file being decoded away from the frame; whoever comes last (the voice or the decoder)
    // frees the chunk when the voice was stopped before it was heard.
    struct Decoding {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        bool abandoned = false;
        bool exited = false;  // the decoder's thread has nothing left to do
        Mix_Chunk* chunk = nullptr;
    };
    // A looping voice not heard yet: its file, the device frame it started on, its decoding.
    struct SilentVoice {
        std::string file;
        std::string name;
        std::uint64_t startFrame = 0;
        std::shared_ptr<Decoding> decoding;
    };

    Mix_Chunk* ChunkFor(const AudioClip& clip);
    int FreeChannel();
    // Frames the device has played since it opened; exact between two of its callbacks.
    std::uint64_t FramesPlayed();
    void StartInStep(VoiceId voice, const SilentVoice& silent, float volume);
    // Starts decoding the voice's file; its chunk is taken (waited for if need be) by Decoded.
    void DecodeAhead(SilentVoice& silent);
    static Mix_Chunk* Decoded(const SilentVoice& silent);
    static void Abandon(const SilentVoice& silent);
    static void CountFrames(void* self, unsigned char* stream, int bytes);

    std::map<std::string, Mix_Chunk*> chunks_;  // by file path; null when it failed to decode
    std::vector<VoiceId> channelVoice_;         // which voice holds each channel (0: none)
    std::map<VoiceId, SilentVoice> silent_;
    std::map<VoiceId, Mix_Chunk*> ownChunks_;  // decoded for one voice, turned to its phase
    // Threads of decodings, joined once done and before the device closes.
    std::vector<std::pair<std::thread, std::shared_ptr<Decoding>>> decoders_;
    std::uint64_t framesPlayed_ = 0;  // written by the audio thread under the device lock
    int frameBytes_ = 4;
    VoiceId next_ = 1;
    unsigned device_ = 0;  // SDL's id of the device SDL_mixer opened, 0 when unknown
    int batchDepth_ = 0;
    bool ownsSubsystem_ = false;
};

}  // namespace engine::sdl
