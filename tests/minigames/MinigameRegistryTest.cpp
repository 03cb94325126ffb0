#include "minigames/MinigameRegistry.h"

#include <gtest/gtest.h>

namespace {

using game::MinigameRegistry;

// Exact tags, one prefix, and the case the quest never forgives.
TEST(MinigameRegistry, NamesTheGamesPuzzlesByTheirTags) {
    for (const char* tag : {"M.WORD", "M.CODE", "M.SHERLOCK", "M.CHESS", "M.CONSTELLATION",
                            "M.PHOTO", "M.PIC.Lighthouse", "M.PIC."}) {
        EXPECT_TRUE(MinigameRegistry::Names(tag)) << tag;
    }
    for (const char* tag : {"", "M.", "m.word", "M.WORDS", "M.PIC", "M.CHESS ", "WAIT"}) {
        EXPECT_FALSE(MinigameRegistry::Names(tag)) << tag;
    }
}

TEST(MinigameRegistry, AScenelessRegistryFindsNothing) {
    const MinigameRegistry none;
    EXPECT_EQ(none.Find("M.WORD"), nullptr);
}

}  // namespace
