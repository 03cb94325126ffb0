#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/platform/Log.h"

namespace engine::sdl {

namespace {

constexpr int kInitialChannels = 16;

int MixVolume(float volume) {
    const float v = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

// SDL_mixer keeps the id of the device it opened to itself; it is the one open device that is
// playing right after Mix_OpenAudio.
SDL_AudioDeviceID FindMixerDevice() {
    for (SDL_AudioDeviceID id = 1; id < 64; ++id) {
        if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) {
            return id;
        }
    }
    // Zero is never a valid SDL device id; SetPaused and the batch methods take it to mean that no
    // device was identified.
    return 0;
}

// The sound library under SDL reports a machine without a sound card in many lines on the
// process's error stream; the game says it once in its log instead. Holds the stream shut while
// the device is opened.
class QuietErrorStream {
public:
    QuietErrorStream() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) {
            dup2(null, STDERR_FILENO);
        }
        if (null >= 0) {
            close(null);
        }
    }
    ~QuietErrorStream() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietErrorStream(const QuietErrorStream&) = delete;
    QuietErrorStream& operator=(const QuietErrorStream&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open() {
    const QuietErrorStream quiet;
    bool ownsSubsystem = false;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Info(std::string("No audio device, playing silently: ") + SDL_GetError());
            return nullptr;
        }
        ownsSubsystem = true;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        Log::Info(std::string("No audio device, playing silently: ") + Mix_GetError());
        if (ownsSubsystem) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(kInitialChannels);
    return std::unique_ptr<SdlAudio>(new SdlAudio(ownsSubsystem, FindMixerDevice()));
}

SdlAudio::SdlAudio(bool ownsSubsystem, unsigned device)
    : channelVoice_(kInitialChannels, 0), device_(device), ownsSubsystem_(ownsSubsystem) {
    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0) {
        frameBytes_ = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    }
    Mix_SetPostMix(&SdlAudio::CountFrames, this);
}

SdlAudio::~SdlAudio() {
    for (auto& [voice, silent] : silent_) {
        Abandon(silent);
    }
    silent_.clear();
    for (auto& [thread, decoding] : decoders_) {
        thread.join();
    }
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    for (auto& [path, chunk] : chunks_) {
        if (chunk != nullptr) {
            Mix_FreeChunk(chunk);
        }
    }
    for (auto& [voice, chunk] : ownChunks_) {
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    if (ownsSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

Mix_Chunk* SdlAudio::ChunkFor(const AudioClip& clip) {
    const std::string key = clip.path().string();
    auto it = chunks_.find(key);
    if (it != chunks_.end()) {
        return it->second;
    }
    // Mix_LoadWAV decodes the whole file (OGG included) into memory once.
    Mix_Chunk* chunk = Mix_LoadWAV(key.c_str());
    if (chunk == nullptr) {
        Log::Warning("Audio clip \"" + clip.name() + "\" could not be decoded: " + Mix_GetError());
    }
    // A failed load is stored as null, so a broken clip is reported once and not decoded again on
    // every Play.
    chunks_.emplace(key, chunk);
    return chunk;
}

int SdlAudio::FreeChannel() {
    const int count = static_cast<int>(channelVoice_.size());
    for (int ch = 0; ch < count; ++ch) {
        if (Mix_Playing(ch) == 0) {
            return ch;
        }
    }
    // With all 16 channels busy the mixer grows to 32 and channel 16, the first new one, is
    // returned. Both sizes must grow together.
    Mix_AllocateChannels(count * 2);
    channelVoice_.resize(static_cast<std::size_t>(count) * 2, 0);
    return count;
}

void SdlAudio::CountFrames(void* self, unsigned char* /*stream*/, int bytes) {
    auto* audio = static_cast<SdlAudio*>(self);
    audio->framesPlayed_ += static_cast<std::uint64_t>(bytes / audio->frameBytes_);
}

std::uint64_t SdlAudio::FramesPlayed() {
    // The count moves only inside the device's callback, which the lock keeps out.
    if (batchDepth_ > 0) {
        return framesPlayed_;
    }
    SDL_LockAudioDevice(device_);
    const std::uint64_t frames = framesPlayed_;
    SDL_UnlockAudioDevice(device_);
    return frames;
}

void SdlAudio::DecodeAhead(SilentVoice& silent) {
    // FIXME: a decoding on its own thread sometimes fails (two stems of one file decoded at once
    // while the device runs): until the mixer's calls are kept to one thread at a time, a stem is
    // decoded when heard, as on the page.
#if 0
    std::erase_if(decoders_, [](auto& decoder) {
        bool exited = false;
        {
            std::lock_guard<std::mutex> lock(decoder.second->mutex);
            exited = decoder.second->exited;
        }
        if (exited) {
            decoder.first.join();
        }
        return exited;
    });
    auto decoding = std::make_shared<Decoding>();
    silent.decoding = decoding;
    std::thread thread([decoding, file = silent.file] {
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        std::lock_guard<std::mutex> lock(decoding->mutex);
        decoding->exited = true;
        if (decoding->abandoned) {
            if (chunk != nullptr) {
                Mix_FreeChunk(chunk);
            }
            return;
        }
        decoding->chunk = chunk;
        decoding->finished = true;
        decoding->done.notify_all();
    });
    decoders_.emplace_back(std::move(thread), std::move(decoding));
#else
    (void)silent;  // the page has no threads to spare: decoded when heard
#endif
}

Mix_Chunk* SdlAudio::Decoded(const SilentVoice& silent) {
    if (!silent.decoding) {
        return Mix_LoadWAV(silent.file.c_str());
    }
    Decoding& decoding = *silent.decoding;
    std::unique_lock<std::mutex> lock(decoding.mutex);
    decoding.done.wait(lock, [&] { return decoding.finished; });
    Mix_Chunk* chunk = decoding.chunk;
    decoding.chunk = nullptr;
    return chunk;
}

void SdlAudio::Abandon(const SilentVoice& silent) {
    if (!silent.decoding) {
        return;
    }
    Decoding& decoding = *silent.decoding;
    std::lock_guard<std::mutex> lock(decoding.mutex);
    decoding.abandoned = true;
    if (decoding.chunk != nullptr) {
        Mix_FreeChunk(decoding.chunk);
        decoding.chunk = nullptr;
    }
}

void SdlAudio::StartInStep(VoiceId voice, const SilentVoice& silent, float volume) {
    // Decoded outside the lock: the device must not wait for it.
    Mix_Chunk* chunk = Decoded(silent);
    if (chunk == nullptr) {
        Log::Warning("Audio clip \"" + silent.name + "\" could not be decoded: " + Mix_GetError());
        return;
    }
    const int channel = FreeChannel();
    Mix_Volume(channel, MixVolume(volume));
    if (batchDepth_ == 0) {
        SDL_LockAudioDevice(device_);
    }
    // The loop turned so that it begins with the frame the voice has reached: played from now on,
    // it gives the very samples it would have given had it been playing since its start.
    const std::uint64_t length = chunk->alen / static_cast<Uint32>(frameBytes_);
    if (length > 0) {
        const std::uint64_t phase = (framesPlayed_ - silent.startFrame) % length;
        std::rotate(chunk->abuf, chunk->abuf + phase * static_cast<std::uint64_t>(frameBytes_),
                    chunk->abuf + chunk->alen);
    }
    const bool started = Mix_PlayChannel(channel, chunk, -1) >= 0;
    if (batchDepth_ == 0) {
        SDL_UnlockAudioDevice(device_);
    }
    if (!started) {
        Log::Warning(std::string("Audio clip could not be played: ") + Mix_GetError());
        Mix_FreeChunk(chunk);
        return;
    }
    channelVoice_[static_cast<std::size_t>(channel)] = voice;
    ownChunks_.emplace(voice, chunk);
}

VoiceId SdlAudio::Play(const AudioClip& clip, float volume, bool loop) {
    // A loop nobody hears yet waits for its first audible volume. A file whose header could not
    // be read is decoded now, so that it fails now.
    if (loop && MixVolume(volume) == 0 && device_ != 0 && clip.length() > 0.0f) {
        const VoiceId id = next_++;
        auto [silent, added] =
            silent_.emplace(id, SilentVoice{clip.path().string(), clip.name(), FramesPlayed(), {}});
        DecodeAhead(silent->second);
        return id;
    }
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr) {
        return 0;
    }
    const int channel = FreeChannel();
    // The volume goes on before the start so that no first buffer plays too loud.
    Mix_Volume(channel, MixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::Warning(std::string("Audio clip could not be played: ") + Mix_GetError());
        return 0;
    }
    const VoiceId id = next_++;
    channelVoice_[static_cast<std::size_t>(channel)] = id;
    return id;
}

void SdlAudio::Stop(VoiceId voice) {
    if (auto silent = silent_.find(voice); silent != silent_.end()) {
        Abandon(silent->second);
        silent_.erase(silent);
    }
    for (std::size_t ch = 0; ch < channelVoice_.size(); ++ch) {
        if (voice != 0 && channelVoice_[ch] == voice) {
            Mix_HaltChannel(static_cast<int>(ch));
            channelVoice_[ch] = 0;
        }
    }
    if (auto own = ownChunks_.find(voice); own != ownChunks_.end()) {
        Mix_FreeChunk(own->second);
        ownChunks_.erase(own);
    }
}

void SdlAudio::SetVolume(VoiceId voice, float volume) {
    if (auto silent = silent_.find(voice); silent != silent_.end()) {
        if (MixVolume(volume) == 0) {
            return;
        }
        const SilentVoice waiting = std::move(silent->second);
        silent_.erase(silent);
        StartInStep(voice, waiting, volume);
        return;
    }
    for (std::size_t ch = 0; ch < channelVoice_.size(); ++ch) {
        if (voice != 0 && channelVoice_[ch] == voice) {
            Mix_Volume(static_cast<int>(ch), MixVolume(volume));
        }
    }
}

bool SdlAudio::IsPlaying(VoiceId voice) const {
    if (silent_.count(voice) != 0) {
        return true;
    }
    for (std::size_t ch = 0; ch < channelVoice_.size(); ++ch) {
        if (voice != 0 && channelVoice_[ch] == voice) {
            return Mix_Playing(static_cast<int>(ch)) != 0;
        }
    }
    return false;
}

void SdlAudio::SetPaused(bool paused) {
    // Mix_Pause(-1) keeps the callback running; pausing the device really stops output.
    if (device_ != 0) {
        SDL_PauseAudioDevice(device_, paused ? 1 : 0);
    } else if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

void SdlAudio::BeginBatch() {
    // Only the outermost batch locks the device. While it is locked the audio callback cannot run,
    // so sounds started inside the batch begin together.
    if (batchDepth_++ == 0 && device_ != 0) {
        SDL_LockAudioDevice(device_);
    }
}

void SdlAudio::EndBatch() {
    // An unmatched call is ignored, so the depth never goes below zero.
    if (batchDepth_ > 0 && --batchDepth_ == 0 && device_ != 0) {
        SDL_UnlockAudioDevice(device_);
    }
}

}  // namespace engine::sdl
