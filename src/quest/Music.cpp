/*
 * Guards one static slot: Start claims it or destroys its own object, and OnDestroy frees it only
 * for the holder.
 */
#include "quest/Music.h"

#include "engine/core/GameObject.h"

namespace game {

void Music::Start() {
    if (!instance) {
        instance = this;
    } else if (instance != this) {
        engine::Destroy(gameObject());
        return;
    }
    if (!gameObject()->parent()) {
        engine::DontDestroyOnLoad(gameObject());
    }
}

void Music::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

}  // namespace game
