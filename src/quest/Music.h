#pragma once

#include "engine/core/Component.h"

namespace game {

// Keeps the object that plays the music alive across scene changes, so the music runs on from
// the menu into the chat. The first one started wins; later copies destroy their objects.
// Put it on a root object.
class Music : public engine::ComponentOf<Music> {
public:
    static inline Music* instance = nullptr;

    Music() = default;
    Music(const Music& other) = default;
    Music& operator=(const Music&) = delete;

    static void ResetForTests() { instance = nullptr; }

protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace game
