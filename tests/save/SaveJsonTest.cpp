/*
 * Checks the save writer from two sides. One test demands that WriteText gives the same text as
 * building the JSON tree with ToJson and printing it with Dump; the other feeds it malformed UTF-8
 * and parses the result back.
 */
#include "save/SaveJson.h"

#include <gtest/gtest.h>

#include "save/GameStatusSave.h"
#include "save/QuestSave.h"

namespace {

using namespace game;

// A record with every kind of member the writers handle.
struct Holder {
    std::vector<ChapterState> Chapters;
    std::optional<MessageState> Missing;
    std::vector<std::int32_t> Empty;
    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor&& visit) {
        visit("Chapters", self.Chapters);
        visit("Missing", self.Missing);
        visit("Empty", self.Empty);
    }
};

// The direct writer must produce exactly the library's pretty-printed text.
TEST(SaveJsonWriter, MatchesTheLibraryText) {
    ChapterState chapter;
    // The space after \x01 ends the hex escape; without it the e of "end" would be taken as a
    // further hex digit.
    chapter.VideId = "Глава \"1\"\\\n\t\x01 end";
    for (double passed : {0.0, 0.1, 12.75, 3.0, 1e20, -0.0, 123456789.125}) {
        MessageState entry;
        entry.PassedTime = passed;
        entry.Type = MessageType::Minigame;
        // The lowest 32-bit value, written as a subtraction because 2147483648 does not fit an
        // int.
        entry.Karma = -2147483647 - 1;
        chapter.Messages.push_back(entry);
    }
    std::vector<ChapterState> list{chapter, ChapterState{}};
    Holder holder{list, std::nullopt, {}};
    EXPECT_EQ(SaveJson::WriteText(holder), SaveJson::Dump(SaveJson::ToJson(holder)));
}

TEST(SaveJsonWriter, ReplacesBytesThatAreNotUtf8) {
    AchievementState state;
    // \xFF never occurs in UTF-8 and \xC3 lacks its second byte, so each becomes its own U+FFFD
    // (EF BF BD).
    state.CustomState = std::string("ok\xFF\xC3");
    const std::string text = SaveJson::WriteText(state);
    EXPECT_NE(text.find("\"ok\xEF\xBF\xBD\xEF\xBF\xBD\""), std::string::npos);
    EXPECT_NO_THROW(SaveJson::ParseObject(text));
}

}  // namespace
