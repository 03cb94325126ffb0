#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/audio/AudioClip.h"
#include "engine/sdl/SdlAudio.h"

namespace {

namespace fs = std::filesystem;

// A short 440 Hz tone, 16-bit mono, in a file of this process alone: test runs of other builds
// may write theirs at the same moment.
fs::path WriteTone(const std::string& name, float seconds) {
    const fs::path file =
        fs::temp_directory_path() / ("chatquest-" + std::to_string(getpid()) + "-" + name);
    const std::uint32_t rate = 22050;
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream out(file, std::ios::binary);
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    out.write("RIFF", 4);
    put(36 + samples * 2, 4);
    out.write("WAVEfmt ", 8);
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    out.write("data", 4);
    put(samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; ++i) put((i / 25) % 2 ? 0x1000 : 0xF000, 2);
    return file;
}

// The real mixer on SDL's dummy device: channels, volumes and stale voices.
TEST(SdlAudioTest, VoicesPlayStopAndNeverStopAnotherVoiceOnTheirOldChannel) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto audio = engine::sdl::SdlAudio::Open();
    ASSERT_NE(audio, nullptr) << "the dummy audio driver should always open";

    const fs::path file = WriteTone("sdl-tone.wav", 0.5f);
    engine::AudioClip tone("tone", file);
    EXPECT_NEAR(tone.length(), 0.5f, 1e-3f);

    const engine::VoiceId first = audio->Play(tone, 0.5f, true);
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(audio->IsPlaying(first));
    audio->SetVolume(first, 0.25f);
    audio->Stop(first);
    EXPECT_FALSE(audio->IsPlaying(first));

    // The freed channel goes to the next voice; the old id must not reach it.
    const engine::VoiceId second = audio->Play(tone, 1.0f, true);
    ASSERT_NE(second, 0u);
    EXPECT_NE(second, first);
    audio->Stop(first);
    EXPECT_TRUE(audio->IsPlaying(second));

    audio->BeginBatch();
    const engine::VoiceId third = audio->Play(tone, 1.0f, true);
    audio->EndBatch();
    EXPECT_TRUE(audio->IsPlaying(third));

    engine::AudioClip missing("missing", fs::temp_directory_path() / "chatquest-no-such.wav");
    EXPECT_EQ(audio->Play(missing, 1.0f, false), 0u);
    audio.reset();
    fs::remove(file);
}

// Music stems start silent under a muted mood: such a loop is a playing voice before anything
// of it is decoded, and goes on playing once it is turned up.
TEST(SdlAudioTest, ALoopStartedSilentPlaysOnWhenTurnedUp) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto audio = engine::sdl::SdlAudio::Open();
    ASSERT_NE(audio, nullptr);
    const fs::path file = WriteTone("sdl-stem.wav", 0.5f);
    engine::AudioClip tone("stem", file);

    audio->BeginBatch();
    const engine::VoiceId calm = audio->Play(tone, 0.0f, true);
    const engine::VoiceId scary = audio->Play(tone, 0.0f, true);
    audio->EndBatch();
    ASSERT_NE(calm, 0u);
    EXPECT_TRUE(audio->IsPlaying(calm));
    audio->SetVolume(calm, 0.0f);
    EXPECT_TRUE(audio->IsPlaying(calm));
    audio->SetVolume(calm, 0.8f);
    EXPECT_TRUE(audio->IsPlaying(calm));
    audio->SetVolume(calm, 0.0f);
    EXPECT_TRUE(audio->IsPlaying(calm)) << "turned down, a started loop plays on";

    audio->Stop(scary);
    EXPECT_FALSE(audio->IsPlaying(scary));
    audio->SetVolume(scary, 1.0f);
    EXPECT_FALSE(audio->IsPlaying(scary)) << "a stopped voice is not started by its volume";
    audio->Stop(calm);
    EXPECT_FALSE(audio->IsPlaying(calm));

    // A file that cannot be read fails at once, silent or not.
    engine::AudioClip missing("missing", fs::temp_directory_path() / "chatquest-no-such.wav");
    EXPECT_EQ(audio->Play(missing, 0.0f, true), 0u);
    audio.reset();
    fs::remove(file);
}

}  // namespace
