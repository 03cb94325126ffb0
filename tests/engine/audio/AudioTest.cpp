#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioMixer;
using engine::AudioSource;

// Least significant byte first, as WAV and Ogg store their numbers: 8000 (0x1F40) is written as 40
// 1F 00 00.
void Put32(std::ofstream& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::ofstream& out, std::uint16_t v) {
    out.put(static_cast<char>(v & 0xFF));
    out.put(static_cast<char>(v >> 8));
}

// A silent mono 16-bit WAV of the given length.
void WriteWav(const fs::path& file, float seconds, std::uint32_t rate = 8000) {
    fs::create_directories(file.parent_path());
    // Both size fields derive from this count. For 0.25 s at 8000 Hz it is 2000 samples, so 4000
    // data bytes and a RIFF size of 4036; the 36 covers the header bytes that follow the RIFF size
    // field.
    const auto samples = static_cast<std::uint32_t>(seconds * static_cast<float>(rate));
    std::ofstream out(file, std::ios::binary);
    out.write("RIFF", 4);
    Put32(out, 36 + samples * 2);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, rate);
    // One channel of two-byte samples, so the byte rate is twice the sample rate and the block
    // size that follows is 2.
    Put32(out, rate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) Put16(out, 0);
}

// Just enough of an Ogg Vorbis stream for its length: the identification header on the first page
// (8 kHz) and a last page whose granule position is the sample count.
void WriteOggSkeleton(const fs::path& file, std::uint64_t samples) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    // Writes a 27-byte page header. Only the granule position carries a value; the 13 zero bytes
    // stand where the serial number, sequence number, checksum and segment count belong, so a full
    // Ogg decoder would not accept the stream.
    auto page = [&](std::uint64_t granule) {
        out.write("OggS", 4);
        out.put(0);
        out.put(0);
        for (int i = 0; i < 8; ++i) out.put(static_cast<char>((granule >> (8 * i)) & 0xFF));
        for (int i = 0; i < 13; ++i) out.put(0);
    };
    page(0);
    out.write("\x01vorbis", 7);
    Put32(out, 0);
    out.put(1);
    Put32(out, 8000);
    // Filler that separates the two pages. Its bytes count up by one and wrap at 128, so they can
    // never spell "OggS" and look like another page.
    for (int i = 0; i < 3000; ++i) out.put(static_cast<char>(i & 0x7F));
    page(samples);
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        assets = fs::temp_directory_path() /
                 ("chatquest-audio-" +
                  std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(assets);
        // Saved before the directory is replaced, because the setting is shared by the whole
        // process and TearDown has to put it back.
        oldAssets = engine::Files::AssetsDir();
        engine::Files::SetAssetsDir(assets);
        WriteWav(assets / "sounds" / "pop.wav", 0.25f);
        WriteWav(assets / "music" / "calm.wav", 2.0f);
        WriteWav(assets / "music" / "scary.wav", 2.0f);
    }
    void TearDown() override {
        Reset();
        engine::Files::SetAssetsDir(oldAssets);
        fs::remove_all(assets);
    }
    // Clears the process-wide audio state. The clip cache has to go too, since every test uses a
    // different assets directory and a clip kept from an earlier one would point to a deleted
    // file.
    static void Reset() {
        engine::Runtime::ResetForTests();
        engine::AudioBackend::Install(nullptr);
        AudioMixer::ResetForTests();
        engine::AudioClip::ClearCache();
    }
    static void Tick(double seconds) { engine::Runtime::Instance().Tick(seconds); }
    static engine::RecordingAudioBackend& Recorder() { return *engine::AudioBackend::Recording(); }

    // The group must already exist in the main mixer, so a test that adds its own groups does that
    // before calling this.
    AudioSource* MakeSource(const std::string& clip, const std::string& group, bool loop = false) {
        auto* go = engine::GameObject::Create(clip + "Source");
        auto* source = go->AddComponent<AudioSource>();
        source->clip = engine::AudioClip::Load(clip);
        source->outputAudioMixerGroup = AudioMixer::Main().FindGroup(group);
        source->loop = loop;
        return source;
    }
    // Finds the voice by clip name, so two sources playing the same clip cannot be told apart
    // here. The result is -1 when no voice plays the clip, which cannot be mistaken for silence at
    // 0.
    float VolumeOf(const AudioSource* source) const {
        const auto voices = Recorder().PlayingVoices();
        for (engine::VoiceId v : voices) {
            if (Recorder().ClipOf(v) == source->clip->name())
                return Recorder().VolumeOf(v);
        }
        return -1.0f;
    }

    fs::path assets;
    fs::path oldAssets;
};

TEST_F(AudioTest, ClipsLoadByNameFromSoundsAndMusicAndRefusePaths) {
    auto pop = engine::AudioClip::Load("pop");
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->path(), assets / "sounds" / "pop.wav");
    EXPECT_NEAR(pop->length(), 0.25f, 1e-4f);
    ASSERT_NE(engine::AudioClip::Load("calm.wav"), nullptr);
    EXPECT_EQ(engine::AudioClip::Load("calm.wav")->path(), assets / "music" / "calm.wav");

    // 12000 samples at 8000 Hz make the expected length of 1.5 s.
    WriteOggSkeleton(assets / "music" / "loop.ogg", 12000);
    ASSERT_NE(engine::AudioClip::Load("loop"), nullptr);
    EXPECT_NEAR(engine::AudioClip::Load("loop")->length(), 1.5f, 1e-4f);

    EXPECT_EQ(engine::AudioClip::Load("missing"), nullptr);
    // Seen from the sounds or music folder, this path leads to the real pop.wav, so the null shows
    // that paths are refused and not just that a file is absent.
    EXPECT_EQ(engine::AudioClip::Load("../sounds/pop"), nullptr);
    EXPECT_EQ(engine::AudioClip::Load("sounds/pop"), nullptr);
    EXPECT_EQ(engine::AudioClip::Load(""), nullptr);
}

// The browser build's music and sounds arrive after its first screen: a loop asked for before
// its file is there starts when it arrives, a one-shot is silence, and neither is an error.
TEST_F(AudioTest, LateClipsAreSilenceUntilTheirFileArrivesThenLoopsStart) {
    std::ofstream(assets / "late-assets.txt") << "music/storm.wav\nsounds/ping.wav\n";
    AudioSource* storm = MakeSource("storm", "Music", true);
    AudioSource* ping = MakeSource("ping", "Master");
    ASSERT_NE(storm->clip, nullptr);
    ASSERT_NE(ping->clip, nullptr);
    EXPECT_EQ(storm->clip->path(), assets / "music" / "storm.wav");
    EXPECT_FALSE(storm->clip->arrived());
    EXPECT_EQ(engine::AudioClip::Load("unlisted"), nullptr) << "only listed files are late";

    storm->Play();
    ping->Play();
    Tick(0.5);
    EXPECT_TRUE(Recorder().Records().empty());
    EXPECT_FALSE(storm->isPlaying());
    EXPECT_LT(storm->SecondsUntilDue(), 1.0) << "a waiting loop keeps looking for its file";

    WriteWav(assets / "music" / "storm.wav", 3.0f);
    WriteWav(assets / "sounds" / "ping.wav", 0.1f);
    Tick(0.3);
    EXPECT_EQ(Recorder().PlayCount("storm"), 1);
    EXPECT_TRUE(storm->isPlaying());
    EXPECT_NEAR(storm->clip->length(), 3.0f, 1e-3f);
    EXPECT_EQ(Recorder().PlayCount("ping"), 0) << "a one-shot asked for too early is not replayed";
    ping->Play();
    EXPECT_EQ(Recorder().PlayCount("ping"), 1);
}

TEST_F(AudioTest, ALateLoopStoppedOrDisabledBeforeItsFileArrivesStaysSilent) {
    std::ofstream(assets / "late-assets.txt") << "music/storm.wav\nmusic/rain.wav\n";
    AudioSource* storm = MakeSource("storm", "Music", true);
    AudioSource* rain = MakeSource("rain", "Music", true);
    storm->Play();
    rain->Play();
    storm->Stop();
    rain->gameObject()->SetActive(false);
    WriteWav(assets / "music" / "storm.wav", 3.0f);
    WriteWav(assets / "music" / "rain.wav", 3.0f);
    Tick(0.3);
    EXPECT_TRUE(Recorder().Records().empty());
    EXPECT_EQ(storm->SecondsUntilDue(), engine::kNeverDue);
}

// The gain is 10 to the power of dB / 20, so -20 dB gives 0.1 and -40 dB gives 0.01. From -80 dB
// down, the expected gain is 0.
TEST_F(AudioTest, DecibelsMapToLinearGainWithSilenceAtMinus80) {
    struct Case {
        float db;
        float gain;
    };
    for (Case c : {Case{0.0f, 1.0f}, Case{-6.0206f, 0.5f}, Case{-20.0f, 0.1f}, Case{-40.0f, 0.01f},
                   Case{-80.0f, 0.0f}, Case{-144.0f, 0.0f}}) {
        EXPECT_NEAR(AudioMixer::DecibelsToLinear(c.db), c.gain, 1e-4f) << c.db << " dB";
    }
}

TEST_F(AudioTest, ExposedVolumesScaleOnlyTheirGroupsPlayingVoices) {
    AudioSource* pop = MakeSource("pop", "Sounds", true);
    AudioSource* music = MakeSource("calm", "Music", true);
    pop->volume = 0.5f;
    Tick(0.02);
    pop->Play();
    music->Play();
    EXPECT_FLOAT_EQ(VolumeOf(pop), 0.5f);

    // Settings map level 0.5 to -40 dB; the voice follows within the next frame.
    AudioMixer& mixer = AudioMixer::Main();
    EXPECT_TRUE(mixer.SetFloat("SoundsVolume", -40.0f));
    float db = 0.0f;
    ASSERT_TRUE(mixer.GetFloat("SoundsVolume", db));
    EXPECT_FLOAT_EQ(db, -40.0f);
    Tick(0.02);
    // The source volume and the group gain multiply: 0.5 * 0.01 = 0.005. The music voice sits in
    // another group and keeps its full volume.
    EXPECT_NEAR(VolumeOf(pop), 0.005f, 1e-6f);
    EXPECT_FLOAT_EQ(VolumeOf(music), 1.0f);

    EXPECT_TRUE(mixer.SetFloat("MusicVolume", -80.0f));
    Tick(0.02);
    // This comparison allows only rounding error, so -80 dB must give real silence and not the
    // 0.0001 that the plain formula yields.
    EXPECT_FLOAT_EQ(VolumeOf(music), 0.0f);

    // A name that is not exposed is refused for writing as well as reading, and the caller learns
    // it from the false result.
    EXPECT_FALSE(mixer.SetFloat("MasterVolume", 0.0f));
    EXPECT_FALSE(mixer.GetFloat("MasterVolume", db));
}

TEST_F(AudioTest, SnapshotTransitionFollowsTheGameClock) {
    AudioMixer& mixer = AudioMixer::Main();
    auto* music = mixer.FindGroup("Music");
    mixer.AddGroup("Calm", music);
    mixer.AddGroup("Scary", music);
    auto* calm = mixer.AddSnapshot("CalmSnapshot", {{"Calm", 1.0f}, {"Scary", 0.0f}});
    auto* scary = mixer.AddSnapshot("ScarySnapshot", {{"Calm", 0.0f}, {"Scary", 1.0f}});
    calm->TransitionTo(0.0f);

    AudioSource* calmTrack = MakeSource("calm", "Calm", true);
    AudioSource* scaryTrack = MakeSource("scary", "Scary", true);
    Tick(0.02);
    AudioSource::PlayTogether({calmTrack, scaryTrack});
    EXPECT_FLOAT_EQ(VolumeOf(calmTrack), 1.0f);
    EXPECT_FLOAT_EQ(VolumeOf(scaryTrack), 0.0f);

    EXPECT_EQ(calmTrack->SecondsUntilDue(), engine::kNeverDue) << "a still mix needs no frames";
    scary->TransitionTo(1.0f);
    for (int i = 0; i < 25; ++i) Tick(0.02);  // half of the transition
    EXPECT_EQ(calmTrack->SecondsUntilDue(), 0.0) << "a fade is heard frame by frame";
    EXPECT_NEAR(mixer.FindGroup("Calm")->weight(), 0.5f, 1e-4f);
    EXPECT_NEAR(mixer.FindGroup("Scary")->weight(), 0.5f, 1e-4f);
    EXPECT_NEAR(VolumeOf(calmTrack), 0.5f, 1e-4f);
    EXPECT_NEAR(VolumeOf(scaryTrack), 0.5f, 1e-4f);

    // Turning back half way starts from the weights heard now.
    calm->TransitionTo(1.0f);
    for (int i = 0; i < 25; ++i) Tick(0.02);
    EXPECT_NEAR(mixer.FindGroup("Calm")->weight(), 0.75f, 1e-4f);
    for (int i = 0; i < 30; ++i) Tick(0.02);
    EXPECT_FLOAT_EQ(mixer.FindGroup("Calm")->weight(), 1.0f);
    EXPECT_FLOAT_EQ(VolumeOf(scaryTrack), 0.0f);
    EXPECT_TRUE(scaryTrack->isPlaying());  // silent, not stopped: the stems stay in step
}

TEST_F(AudioTest, DelayedPlayWaitsForGameTimeAndDiesWithItsObject) {
    AudioSource* pop = MakeSource("pop", "Sounds");
    Tick(0.02);
    pop->PlayDelayed(0.5f);
    EXPECT_TRUE(pop->isScheduled());
    EXPECT_NEAR(pop->SecondsUntilDue(), 0.5, 1e-6) << "a sleeping loop wakes for the start";
    for (int i = 0; i < 24; ++i) Tick(0.02);
    EXPECT_FALSE(pop->isPlaying());
    EXPECT_EQ(Recorder().PlayCount("pop"), 0);
    Tick(0.02);
    EXPECT_TRUE(pop->isPlaying());
    EXPECT_EQ(Recorder().PlayCount("pop"), 1);
    // A clip that does not loop ends after its length.
    for (int i = 0; i < 13; ++i) Tick(0.02);
    EXPECT_FALSE(pop->isPlaying());

    // Game time, not real time: at half speed the delay takes twice the frames.
    engine::Time::timeScale = 0.5f;
    pop->PlayDelayed(0.1f);
    for (int i = 0; i < 9; ++i) Tick(0.02);
    EXPECT_EQ(Recorder().PlayCount("pop"), 1);
    Tick(0.02);
    EXPECT_EQ(Recorder().PlayCount("pop"), 2);
    engine::Time::timeScale = 1.0f;

    // Deactivating the object stops the sound and drops a pending start.
    pop->PlayDelayed(0.1f);
    pop->gameObject()->SetActive(false);
    pop->gameObject()->SetActive(true);
    for (int i = 0; i < 20; ++i) Tick(0.02);
    EXPECT_EQ(Recorder().PlayCount("pop"), 2);
}

// A copy takes over the clip but not the playing voice. Stopping the copy must therefore leave the
// original audible, while destroying the original's object must end its voice.
TEST_F(AudioTest, CopiesOfASourceDoNotShareItsVoice) {
    AudioSource* pop = MakeSource("pop", "Sounds", true);
    Tick(0.02);
    pop->Play();
    auto* copy = engine::Instantiate(pop);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isPlaying());
    EXPECT_EQ(copy->clip, pop->clip);
    copy->Stop();
    EXPECT_TRUE(pop->isPlaying());
    engine::Destroy(pop->gameObject());
    Tick(0.02);
    EXPECT_TRUE(Recorder().PlayingVoices().empty());
}

}  // namespace

// The game's own loops: long enough that a chapter does not hear the same few seconds over and
// over, and written so that their length reads right (compressed files included).
TEST(GameMusic, EachMoodLoopsForAMinuteOrMore) {
    const fs::path saved = engine::Files::AssetsDir();
    engine::Files::SetAssetsDir(fs::path(CHATQUEST_SOURCE_DIR) / "assets");
    engine::AudioClip::ClearCache();
    for (const char* mood : {"calm", "calm_bonus", "dynamic", "scary"}) {
        const auto clip = engine::AudioClip::Load(mood);
        ASSERT_NE(clip, nullptr) << mood;
        EXPECT_GE(clip->length(), 60.0f) << mood;
        EXPECT_LE(clip->length(), 180.0f) << mood;
    }
    engine::AudioClip::ClearCache();
    engine::Files::SetAssetsDir(saved);
}
