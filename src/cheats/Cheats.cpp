#include "cheats/Cheats.h"

#include "engine/platform/Files.h"

namespace game {

bool Cheats::IsEnabled() {
    if (cheatMode == -1) {
        cheatMode = engine::Files::Exists(engine::Files::DataPath(".cheats")) ? 1 : 0;
    }
    return cheatMode == 1;
}

void Cheats::EnableCheats() {
    cheatMode = 1;
}

void Cheats::ResetForTests() {
    cheatMode = -1;
}

}  // namespace game
