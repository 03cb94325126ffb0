#pragma once

#include "achievements/Endings.h"

namespace game {

// The endings of the main story line: 23 bad, 3 good.
class MainPartEndings : public Endings {
public:
    MainPartEndings();
};

}  // namespace game
