#include "scenes/ChatMusic.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "quest/Music.h"
#include "quest/MusicMixer.h"
#include "scenes/SceneKit.h"
#include "scenes/Theme.h"

namespace game::scenekit {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vec2;

namespace {

struct MoodTrack {
    const char* group;
    const char* clip;
};
constexpr MoodTrack kMoods[] = {
    {"Calm", Theme::CalmTrack},
    {"CalmBonus", Theme::CalmBonusTrack},
    {"Dynamic", Theme::DynamicTrack},
    {"Scary", Theme::ScaryTrack},
};

engine::AudioMixerSnapshot* Snapshot(const char* name, const char* audible) {
    engine::AudioMixer& mixer = engine::AudioMixer::Main();
    if (engine::AudioMixerSnapshot* existing = mixer.FindSnapshot(name)) {
        return existing;
    }
    std::vector<std::pair<std::string, float>> weights;
    for (const MoodTrack& mood : kMoods) {
        weights.emplace_back(mood.group,
                             audible && std::string(audible) == mood.group ? 1.0f : 0.0f);
    }
    return mixer.AddSnapshot(name, weights);
}

}  // namespace

void SetUpMusic(MusicMixer* musicMixer) {
    engine::AudioMixer& mixer = engine::AudioMixer::Main();
    engine::AudioMixerGroup* music = mixer.FindGroup("Music");
    for (const MoodTrack& mood : kMoods) {
        mixer.AddGroup(mood.group, music);
    }
    musicMixer->NoMusicSnapshot = Snapshot("NoMusic", nullptr);
    musicMixer->CalmSnapshot = Snapshot("Calm", "Calm");
    musicMixer->CalmBonusSnapshot = Snapshot("CalmBonus", "CalmBonus");
    musicMixer->DynamicSnapshot = Snapshot("Dynamic", "Dynamic");
    musicMixer->ScarySnapshot = Snapshot("Scary", "Scary");

    if (Music::instance) {
        return;  // the tracks play on from an earlier scene
    }
    // The tracks start under the silent mix, which each scene then fades from: not all four
    // moods at once, and no track decoded before it is first heard.
    musicMixer->NoMusicSnapshot->TransitionTo(0.0f);
    GameObject* player = GameObject::Create("Music");
    player->AddComponent<Music>();
    for (const MoodTrack& mood : kMoods) {
        GameObject* track = GameObject::Create(mood.group, player);
        engine::AudioSource* source = AddSound(track, mood.clip, mood.group);
        source->loop = true;
        source->volume = Theme::MusicVolume;
        source->playOnAwake = true;
    }
}

}  // namespace game::scenekit
