#pragma once

#include <string_view>

namespace engine {

// Assets that reach the asset folder after the game has started: the browser build shows its
// first screen before the music, the sounds and the puzzles' pictures have downloaded. The asset
// folder's "late-assets.txt" lists them, one path relative to the folder a line; without that
// file nothing is late. The list is read again whenever the asset folder changes.
class LateAssets {
public:
    // Listed and not in the asset folder yet.
    static bool Pending(std::string_view relative);
    // Some listed file is not in the asset folder yet.
    static bool AnyPending();
};

}  // namespace engine
