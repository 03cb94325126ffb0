#pragma once

namespace game {

// Developer mode, decided once per process. The panel itself comes later; for now only the
// process-wide switch that the chat scene asks on every step.
class Cheats {
public:
    // The ".cheats" marker (file or folder) in the data folder switches it on; the folder is
    // looked at once, on the first call.
    static bool IsEnabled();
    static void EnableCheats();
    // Back to "not yet decided".
    static void ResetForTests();

private:
    // -1 not yet decided, 0 off, 1 on.
    static inline int cheatMode = -1;
};

}  // namespace game
