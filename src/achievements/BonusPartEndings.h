#pragma once

#include "achievements/Endings.h"

namespace game {

// The endings of the bonus story line: 17 bad, 4 good.
class BonusPartEndings : public Endings {
public:
    BonusPartEndings();
};

}  // namespace game
