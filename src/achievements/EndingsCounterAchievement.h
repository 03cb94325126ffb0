#pragma once

#include <string>

#include "achievements/Achievement.h"

namespace game {

class Endings;

// Counts the new endings of one story line in its custom state (decimal text) and completes
// once every catalogued ending of that line was found.
class EndingsCounterAchievement : public Achievement {
protected:
    void CountEnding(const Endings& catalogue, const std::string& chapter);
};

}  // namespace game
