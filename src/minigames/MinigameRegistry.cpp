#include "minigames/MinigameRegistry.h"

#include <array>
#include <optional>

#include "engine/core/GameObject.h"
#include "minigames/chess/ChessMinigame.h"
#include "minigames/constellation/ConstellationMinigame.h"
#include "minigames/numbers/NumbersMinigame.h"
#include "minigames/photo/TornPhotoMinigame.h"
#include "minigames/sherlock/SherlockMinigame.h"
#include "minigames/word/WordMinigame.h"

namespace game {

namespace {

template <class T>
Minigame* FindPuzzle(engine::GameObject& root) {
    return root.GetComponentInChildren<T>(true);
}

struct Kind {
    std::string_view tag;
    // The tag is a prefix: what follows it is the puzzle's parameter.
    bool prefix;
    Minigame* (*find)(engine::GameObject& root);
};

// In the order in which the tags are tested.
constexpr std::array kKinds{
    Kind{ChessMinigame::Tag, false, &FindPuzzle<ChessMinigame>},
    Kind{TornPhotoMinigame::Tag, false, &FindPuzzle<TornPhotoMinigame>},
    Kind{SherlockMinigame::Tag, false, &FindPuzzle<SherlockMinigame>},
    Kind{NumbersMinigame::Tag, false, &FindPuzzle<NumbersMinigame>},
    Kind{WordMinigame::Tag, false, &FindPuzzle<WordMinigame>},
    Kind{ConstellationMinigame::Tag, false, &FindPuzzle<ConstellationMinigame>},
    Kind{WordMinigame::PictureTag, true, &FindPuzzle<WordMinigame>},
};

std::optional<std::size_t> KindOf(std::string_view tag) {
    for (std::size_t k = 0; k < kKinds.size(); ++k) {
        if (kKinds[k].prefix ? tag.starts_with(kKinds[k].tag) : tag == kKinds[k].tag) {
            return k;
        }
    }
    return std::nullopt;
}

}  // namespace

void MinigameRegistry::FindIn(engine::GameObject& root) {
    found.clear();
    for (std::size_t k = 0; k < kKinds.size(); ++k) {
        if (Minigame* minigame = kKinds[k].find(root)) {
            found.push_back({k, minigame});
        }
    }
}

Minigame* MinigameRegistry::Find(std::string_view tag) const {
    const std::optional<std::size_t> kind = KindOf(tag);
    if (!kind) {
        return nullptr;
    }
    for (const Found& entry : found) {
        if (entry.kind == *kind) {
            return entry.minigame;
        }
    }
    return nullptr;
}

bool MinigameRegistry::Names(std::string_view tag) {
    return KindOf(tag).has_value();
}

}  // namespace game
