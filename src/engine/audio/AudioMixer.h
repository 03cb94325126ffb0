#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class AudioMixer;

// A bus of the mixer. A source sends its sound to one group; the group's gain is its volume
// (decibels, set through an exposed parameter) times its snapshot weight (0..1), times the gain
// of its parent group.
class AudioMixerGroup {
public:
    const std::string& name() const { return name_; }
    AudioMixerGroup* parent() const { return parent_; }
    AudioMixer* audioMixer() const { return mixer_; }

    float volumeDb() const { return volumeDb_; }
    // The snapshot weight at the current game time.
    float weight() const;
    // The linear gain of this group and its parents at the current game time.
    float Gain() const;
    // A snapshot's transition still moves the weight of this group or of a parent.
    bool Fading() const;

private:
    friend class AudioMixer;
    AudioMixerGroup(AudioMixer* mixer, std::string groupName, AudioMixerGroup* parentGroup)
        : mixer_(mixer), name_(std::move(groupName)), parent_(parentGroup) {}

    AudioMixer* mixer_;
    std::string name_;
    AudioMixerGroup* parent_;
    float volumeDb_ = 0.0f;
    // A weight moves linearly from `from` to `to` between the two times (game time, microseconds).
    float from_ = 1.0f;
    float to_ = 1.0f;
    std::int64_t startMicros_ = 0;
    std::int64_t endMicros_ = 0;
};

// A stored set of group weights; TransitionTo moves the mixer there over a time.
class AudioMixerSnapshot {
public:
    const std::string& name() const { return name_; }
    AudioMixer* audioMixer() const { return mixer_; }
    // Groups the snapshot names, with their weights; other groups are left as they are.
    const std::vector<std::pair<AudioMixerGroup*, float>>& weights() const { return weights_; }

    // From the weights heard now to this snapshot's, linearly over `seconds` of game time (at
    // once for 0 or less). A transition begun meanwhile takes over from where this one was.
    void TransitionTo(float seconds) const;

private:
    friend class AudioMixer;
    AudioMixerSnapshot(AudioMixer* mixer, std::string snapshotName)
        : mixer_(mixer), name_(std::move(snapshotName)) {}

    AudioMixer* mixer_;
    std::string name_;
    std::vector<std::pair<AudioMixerGroup*, float>> weights_;
};

// The mixer: a tree of groups under "Master" ("Sounds" and "Music" made up front), volume
// parameters exposed by name, and snapshots. Transitions are computed from the game clock when
// asked, so they are deterministic and need no update call; sources re-read their gain each
// frame.
class AudioMixer {
public:
    // Made with the groups "Master", "Sounds" and "Music" and the exposed parameters
    // "SoundsVolume" and "MusicVolume" (0 dB).
    explicit AudioMixer(std::string mixerName = "Mixer");
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // The game's mixer, alive for the whole process.
    static AudioMixer& Main();
    // Rebuilds Main() as new (tests). Pointers to its old groups and snapshots dangle after it.
    static void ResetForTests();

    const std::string& name() const { return name_; }

    // A new group under `parent` (null: "Master"); an existing name returns the existing group.
    AudioMixerGroup* AddGroup(std::string_view groupName, AudioMixerGroup* parent = nullptr);
    AudioMixerGroup* FindGroup(std::string_view groupName) const;
    AudioMixerGroup* master() const { return groups_.front().get(); }

    // Binds a parameter name to a group's volume.
    void ExposeVolume(std::string_view parameter, AudioMixerGroup* group);
    // Decibels; false for a parameter that is not exposed (logged), as with an unknown name.
    bool SetFloat(std::string_view parameter, float decibels);
    bool GetFloat(std::string_view parameter, float& decibels) const;

    // A snapshot weighting the named groups; an unknown group name is logged and left out.
    AudioMixerSnapshot* AddSnapshot(std::string_view snapshotName,
                                    const std::vector<std::pair<std::string, float>>& weights);
    AudioMixerSnapshot* FindSnapshot(std::string_view snapshotName) const;

    // Volume curve: 0 dB is 1, -6 dB about a half, and -80 dB or lower is silence.
    static float DecibelsToLinear(float decibels);
    static constexpr float kSilenceDb = -80.0f;

private:
    friend class AudioMixerSnapshot;
    void Transition(const AudioMixerSnapshot& snapshot, float seconds);

    std::string name_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::vector<std::unique_ptr<AudioMixerSnapshot>> snapshots_;
    std::vector<std::pair<std::string, AudioMixerGroup*>> exposed_;
};

}  // namespace engine
