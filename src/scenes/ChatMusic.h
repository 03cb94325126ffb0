#pragma once

namespace game {
class MusicMixer;
}

namespace game::scenekit {

// The chat's music: one group per mood under "Music", a snapshot per mood given to the mixer,
// and the looping tracks on an object of their own, made once, so the music runs on across
// scenes.
void SetUpMusic(MusicMixer* musicMixer);

}  // namespace game::scenekit
