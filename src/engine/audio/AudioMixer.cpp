#include "engine/audio/AudioMixer.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

std::unique_ptr<AudioMixer>& MainSlot() {
    // Never destroyed: sources torn down at exit still read their groups.
    static auto* slot = new std::unique_ptr<AudioMixer>(std::make_unique<AudioMixer>());
    return *slot;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Groups and snapshots
// ---------------------------------------------------------------------------------------------

float AudioMixerGroup::weight() const {
    const std::int64_t now = Time::TimeMicros();
    // A zero-length transition ends here too, which keeps the division below from dividing by
    // zero. While one is running, a move from 1 to 0.2 reads 0.6 at half time.
    if (now >= endMicros_ || endMicros_ <= startMicros_) {
        return to_;
    }
    const double t =
        static_cast<double>(now - startMicros_) / static_cast<double>(endMicros_ - startMicros_);
    return LerpUnclamped(from_, to_, static_cast<float>(t));
}

bool AudioMixerGroup::Fading() const {
    const std::int64_t now = Time::TimeMicros();
    return (endMicros_ > startMicros_ && now < endMicros_) || (parent_ && parent_->Fading());
}

// Recurses up to the group without a parent: -20 dB at weight 0.5 under a Master at 0 dB and
// weight 1 gives 0.1 x 0.5 = 0.05.
float AudioMixerGroup::Gain() const {
    float gain = AudioMixer::DecibelsToLinear(volumeDb_) * weight();
    return parent_ ? gain * parent_->Gain() : gain;
}

void AudioMixerSnapshot::TransitionTo(float seconds) const {
    mixer_->Transition(*this, seconds);
}

// ---------------------------------------------------------------------------------------------
// Mixer
// ---------------------------------------------------------------------------------------------

AudioMixer::AudioMixer(std::string mixerName) : name_(std::move(mixerName)) {
    // Master has to come first: master() returns the front of the list, and AddGroup falls back on
    // it for the two groups below.
    groups_.push_back(
        std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(this, "Master", nullptr)));
    ExposeVolume("SoundsVolume", AddGroup("Sounds"));
    ExposeVolume("MusicVolume", AddGroup("Music"));
}

AudioMixer& AudioMixer::Main() {
    return *MainSlot();
}

void AudioMixer::ResetForTests() {
    MainSlot() = std::make_unique<AudioMixer>();
}

AudioMixerGroup* AudioMixer::AddGroup(std::string_view groupName, AudioMixerGroup* parent) {
    if (AudioMixerGroup* existing = FindGroup(groupName)) {
        return existing;
    }
    // A parent from another mixer is replaced as well, so a group's gain never depends on a mixer
    // with its own lifetime.
    if (parent == nullptr || parent->audioMixer() != this) {
        parent = master();
    }
    groups_.push_back(std::unique_ptr<AudioMixerGroup>(
        new AudioMixerGroup(this, std::string(groupName), parent)));
    return groups_.back().get();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view groupName) const {
    for (const auto& g : groups_) {
        if (g->name() == groupName) {
            return g.get();
        }
    }
    return nullptr;
}

// Exposing a name again rebinds it. With a null group, SetFloat and GetFloat treat the name as not
// exposed.
void AudioMixer::ExposeVolume(std::string_view parameter, AudioMixerGroup* group) {
    for (auto& [name, target] : exposed_) {
        if (name == parameter) {
            target = group;
            return;
        }
    }
    exposed_.emplace_back(std::string(parameter), group);
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    for (auto& [name, group] : exposed_) {
        if (name == parameter && group) {
            // NaN and infinities become silence, so they cannot spread into the gains of child
            // groups.
            group->volumeDb_ = std::isfinite(decibels) ? decibels : kSilenceDb;
            return true;
        }
    }
    Log::Warning("Audio mixer has no exposed parameter \"" + std::string(parameter) + "\"");
    return false;
}

// On false the caller's value is left untouched, and unlike SetFloat nothing is logged.
bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
    for (const auto& [name, group] : exposed_) {
        if (name == parameter && group) {
            decibels = group->volumeDb_;
            return true;
        }
    }
    return false;
}

AudioMixerSnapshot* AudioMixer::AddSnapshot(
    std::string_view snapshotName, const std::vector<std::pair<std::string, float>>& weights) {
    auto snapshot = std::unique_ptr<AudioMixerSnapshot>(
        new AudioMixerSnapshot(this, std::string(snapshotName)));
    for (const auto& [groupName, w] : weights) {
        if (AudioMixerGroup* g = FindGroup(groupName)) {
            snapshot->weights_.emplace_back(g, Clamp01(w));
        } else {
            Log::Warning("Snapshot \"" + std::string(snapshotName) + "\" names no group \"" +
                         groupName + "\"");
        }
    }
    // Names are not checked for duplicates; FindSnapshot returns the one added first.
    snapshots_.push_back(std::move(snapshot));
    return snapshots_.back().get();
}

AudioMixerSnapshot* AudioMixer::FindSnapshot(std::string_view snapshotName) const {
    for (const auto& s : snapshots_) {
        if (s->name() == snapshotName) {
            return s.get();
        }
    }
    return nullptr;
}

float AudioMixer::DecibelsToLinear(float decibels) {
    // Negated so that NaN gives silence too.
    if (!(decibels > kSilenceDb)) {
        return 0.0f;
    }
    return std::pow(10.0f, decibels / 20.0f);
}

void AudioMixer::Transition(const AudioMixerSnapshot& snapshot, float seconds) {
    const std::int64_t now = Time::TimeMicros();
    const std::int64_t length =
        seconds > 0.0f ? static_cast<std::int64_t>(std::llround(static_cast<double>(seconds) * 1e6))
                       : 0;
    for (const auto& [group, target] : snapshot.weights()) {
        // The weight is read before the fields it depends on are overwritten. Interrupting a fade
        // from 1 to 0 at half time starts the new one from 0.5, without a jump.
        group->from_ = group->weight();
        group->to_ = target;
        group->startMicros_ = now;
        group->endMicros_ = now + length;
    }
}

}  // namespace engine
