/*
 * Lists the main story's ending nodes by filling the two inherited tables in the constructor. A
 * node number means something only together with its chapter: 78 is listed under two of them.
 */
#include "achievements/MainPartEndings.h"

namespace game {

MainPartEndings::MainPartEndings() {
    badEndings = {
        {"Chapter1", {39, 41, 68, 71, 62, 52}},
        {"Chapter2.Part1", {136}},
        {"Chapter2.Part2", {108, 25}},
        {"Chapter3.Part1", {148, 132}},
        {"Chapter4.Part1", {23, 146, 152}},
        {"Chapter5.Part1", {63, 203, 206}},
        {"Chapter5.Part2", {116, 32, 125, 77, 102, 105}},
    };
    goodEndings = {
        {"EndNoMoney", {78}},
        {"BadKarmaChapter", {1}},
        {"GoodKarmaChapter", {78}},
    };
}

}  // namespace game
