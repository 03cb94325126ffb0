/*
 * Fills the two inherited tables once, in the constructor; the lookups and totals that read them
 * are inherited from the base class.
 */
#include "achievements/BonusPartEndings.h"

namespace game {

BonusPartEndings::BonusPartEndings() {
    badEndings = {
        {"DLC_01", {84}},
        {"DLC_02", {262, 264, 263}},
        {"DLC_03", {253, 239, 254}},
        {"DLC_04", {310, 311, 312, 313, 314, 315, 316, 317, 318, 319}},
    };
    goodEndings = {
        {"DLC_EndBlondyDie", {44}},
        {"DLC_EndBlondyOk2", {44}},
        {"DLC_EndBlondyOk", {44}},
        {"DLC_BadKarma", {2}},
    };
}

}  // namespace game
