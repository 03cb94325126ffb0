#include "save/SaveJson.h"

#include <gtest/gtest.h>

#include "CaseName.h"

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

// The reader walks the text without building a tree: text that is not JSON must still fail the
// whole file wherever it hides, and numbers must read as a tree reader reads them.
struct ReadCase {
    const char* name;
    std::string text;
    bool damaged;
    std::int32_t id = 0;
    double passed = 0;
};

class SaveJsonReader : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SaveJsonReader, ReadsAsATreeReaderWould) {
    MessageState state;
    const ReadCase& c = GetParam();
    if (c.damaged) {
        EXPECT_THROW(SaveJson::ReadRecord(c.text, state), SaveFormatError);
        return;
    }
    ASSERT_NO_THROW(SaveJson::ReadRecord(c.text, state));
    EXPECT_EQ(state.ID, c.id);
    EXPECT_EQ(state.PassedTime, c.passed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SaveJsonReader,
    ::testing::Values(
        ReadCase{"BrokenUnknownMember", R"({"Future": [1 2], "ID": 3})", true},
        ReadCase{"BrokenAfterABadValue", R"({"ID": "x", "Karma": [1, }, "Type": 1})", true},
        ReadCase{"BrokenBehindABadListEntry", R"({"NPC": [5, {"ID": 3 4}], "Type": 1})", true},
        ReadCase{"BadEscapeInUnknownMember", R"({"Extra": "\x", "ID": 3})", true},
        ReadCase{"LeadingZero", R"({"ID": 01})", true},
        ReadCase{"TextAfterTheObject", R"({"ID": 3} {})", true},
        ReadCase{"TrailingComma", R"({"ID": 3,})", true},
        ReadCase{"ByteOrderMark", "\xEF\xBB\xBF{\"ID\": 3}", false, 3},
        ReadCase{"NamedTwiceTakesTheLast", R"({"ID": 1, "ID": 2})", false, 2},
        ReadCase{"EscapedName", R"({"I\u0044": 4})", false, 4},
        ReadCase{"BeyondSixtyFourBits", R"({"ID": 18446744073709551616, "PassedTime": 2})", false,
                 0, 2},
        ReadCase{"NegativeZero", R"({"ID": -0, "PassedTime": -0.0})", false, 0, 0},
        ReadCase{"WholeNumberAsTime", R"({"ID": 5, "PassedTime": 12345678901234567890123})", false,
                 5, 12345678901234567890123.0}),
    testing_names::ByName());

}  // namespace
