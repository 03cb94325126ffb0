#include "story/ChapterText.h"

#include <gtest/gtest.h>

#include <string>

#include "CaseName.h"
#include "story/ChapterScript.h"
#include "story/ContentError.h"
#include "story/StringTable.h"

namespace {

using game::ChapterScript;
using game::ChapterText;
using game::StringTable;

StringTable Table() {
    return StringTable::Parse(R"({"Strings": {
        "3300": {"Languages": {"RU": "Да", "EN": "Yes"}},
        "40000": {"Languages": {"RU": "Привет", "EN": "Hello"}},
        "40001": {"Languages": {"RU": "Налево", "EN": "Left"}},
        "40002": {"Languages": {"RU": "Направо", "EN": "Right"}},
        "40003": {"Languages": {"RU": "Конец", "EN": "The end"}},
        "41000": {"Languages": {"RU": "Чужая", "EN": "Another chapter's"}}
    }})",
                              "Strings.json");
}

// Node 7 greets, node 3 asks, both replies end at node 9.
ChapterScript Script() {
    ChapterScript script;
    script.StartID = 7;
    script.Name = "Test";
    script.Nodes = {
        {7, "PLUMPY", "", "", false, false, {{"^40000", 3}}},
        {3, "Character", "KEY_POINT", "", false, true, {{"^40001", 9}, {"^40002", 9}}},
        {9, "SYSTEM", "", "SUCCESS", true, false, {{"^40003", -1}}},
    };
    return script;
}

ChapterText::Result Compile(const std::string& text, const ChapterScript* previous = nullptr) {
    return ChapterText::Compile(text, "Test.chapter", previous, Table());
}

std::string Errors(const ChapterText::Result& result) {
    std::string text;
    for (const ChapterText::Issue& issue : result.issues) text += issue.Format() + "\n";
    return text;
}

TEST(ChapterText, PrintedTextCompilesToTheSameScriptAndStrings) {
    const std::string text = ChapterText::Print(Script(), Table());
    EXPECT_NE(text.find("Character #3 key-point\n  > ^40001 -> n9\n    ru: Налево\n"),
              std::string::npos)
        << text;
    const ChapterText::Result result = Compile(text, nullptr);
    ASSERT_FALSE(result.HasErrors()) << Errors(result);
    EXPECT_EQ(result.script.ToJson(), Script().ToJson());
    StringTable table = Table();
    ChapterText::Apply(result, table);
    EXPECT_EQ(table.ToJson(), Table().ToJson());
    EXPECT_TRUE(result.stamps.empty());
}

// An edit keeps every id it does not touch: a changed text keeps its string, a new bubble takes
// the next node id and the first free string id of the chapter's block, placed in ID order.
TEST(ChapterText, AnEditKeepsTheIdsOfWhatItDidNotAdd) {
    const ChapterScript before = Script();
    std::string text = ChapterText::Print(before, Table());
    text.replace(text.find("Hello"), 5, "Hello again");
    const std::string node9 = "= n9\n";
    text.insert(text.find(node9), "= extra\nBIKER\n  ru: Новая\n  en: New\n\n");
    const ChapterText::Result result = Compile(text, &before);
    ASSERT_FALSE(result.HasErrors()) << Errors(result);
    const ChapterScript& after = result.script;
    ASSERT_EQ(after.Nodes.size(), 4u);
    EXPECT_EQ(after.Nodes[0].Texts[0].Text, "^40000");
    EXPECT_EQ(after.Nodes[2].ID, 10);
    EXPECT_EQ(after.Nodes[2].Texts[0].Text, "^40004");
    EXPECT_EQ(after.Nodes[2].Texts[0].Next, 9);
    EXPECT_EQ(after.Nodes[1].Texts[0].Next, 9) << "a choice does not fall through";
    StringTable table = Table();
    ChapterText::Apply(result, table);
    EXPECT_EQ(table.Find(40000)->EN, "Hello again");
    ASSERT_EQ(table.Entries().size(), 7u);
    EXPECT_EQ(table.Entries()[5].ID, 40004);
    EXPECT_EQ(table.Entries()[6].ID, 41000);
    // The new ids are written into the source, where the next compile finds them.
    const std::string stamped = ChapterText::Stamped(text, result.stamps);
    EXPECT_NE(stamped.find("BIKER #10 ^40004\n"), std::string::npos) << stamped;
    const ChapterText::Result again = Compile(stamped, &after);
    EXPECT_EQ(again.script.ToJson(), after.ToJson());
    EXPECT_TRUE(again.stamps.empty());
}

// A text written without ids takes those its node's place had before.
TEST(ChapterText, TextsWithoutIdsKeepTheStringsOfTheirPlace) {
    const ChapterScript before = Script();
    const ChapterText::Result result = Compile(R"(chapter "Test"
PLUMPY #7
  ru: Привет
  en: Hi
Character #3 key-point
  > -> end
    ru: Налево
    en: Left
  > -> end
    ru: Направо
    en: Right
= end
SYSTEM #9 end SUCCESS
  ru: Конец
  en: The end
)",
                                               &before);
    ASSERT_FALSE(result.HasErrors()) << Errors(result);
    EXPECT_EQ(result.script.ToJson(), before.ToJson());
    EXPECT_EQ(result.newStrings, 0);
}

struct ErrorCase {
    const char* name;
    const char* text;
    const char* error;  // the whole first line of the report
};

class ChapterTextErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ChapterTextErrors, AreReportedWithTheirPlaceAndNothingIsProduced) {
    const ChapterText::Result result = Compile(GetParam().text);
    ASSERT_TRUE(result.HasErrors());
    EXPECT_EQ(result.issues.front().Format(), GetParam().error) << Errors(result);
    EXPECT_TRUE(result.script.Nodes.empty());
    EXPECT_TRUE(result.strings.empty());
    EXPECT_TRUE(result.stamps.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChapterTextErrors,
    ::testing::Values(
        ErrorCase{"TypoedLabel", "chapter \"T\"\n= lock\nSYSTEM\n  ru: а\n  en: a\n  -> lokc\n",
                  "Test.chapter:6:6: error: no label \"lokc\" (did you mean \"lock\"?)"},
        ErrorCase{"ColumnsCountCharacters", "chapter \"T\"\nSYSTEM extra Пять #x\n  text \"\"\n",
                  "Test.chapter:2:19: error: expected a node id: #NUMBER"},
        ErrorCase{"LabelDefinedTwice",
                  "chapter \"T\"\n= a\nSYSTEM\n  text \"\"\n= a\nSYSTEM\n  text \"\"\n",
                  "Test.chapter:5:3: error: the label \"a\" is defined twice (first at line 2)"},
        ErrorCase{"ReplyWithoutTarget",
                  "chapter \"T\"\nCharacter\n  > ^40001\n    ru: Да\n    en: Yes\n",
                  "Test.chapter:3:3: error: a reply without a target: expected > -> LABEL"},
        ErrorCase{"EndingWithoutItsKind", "chapter \"T\"\nSYSTEM #4 end\n  text \"\"\n",
                  "Test.chapter:2:14: error: \"end\" needs its kind: end SUCCESS, end FAIL, "
                  "end KARMA_CHECK or end NEXT_CHAPTER"},
        ErrorCase{"NodeIdTwice", "chapter \"T\"\nSYSTEM #4\n  text \"\"\nSYSTEM #4\n  text \"\"\n",
                  "Test.chapter:4:1: error: node #4 is defined twice (first at line 2)"},
        ErrorCase{"BubbleWithoutText", "chapter \"T\"\nSYSTEM\n",
                  "Test.chapter:2:1: error: a bubble needs its text: ru: and en: lines"},
        ErrorCase{"UnknownKeyword", "chapter \"T\"\nSYSTEM wiat 30\n  text \"\"\n",
                  "Test.chapter:2:8: error: unknown keyword \"wiat\"; expected #ID, ^ID, wait, "
                  "music, karma, puzzle, key-point, do-not-print, karma-check, end, tag or "
                  "extra"},
        ErrorCase{"ReplyLineNotIndented", "chapter \"T\"\nCharacter\n> -> x\n",
                  "Test.chapter:3:1: error: indent this line: it belongs to the node above"},
        ErrorCase{"NoName", "SYSTEM\n  text \"\"\n",
                  "Test.chapter:1:1: error: expected the chapter's name first: chapter "
                  "\"NAME\""}),
    testing_names::ByName{});

TEST(ChapterText, ScriptsTheTextCannotHoldAreRefused) {
    ChapterScript script = Script();
    script.Nodes[0].Texts.push_back({"^40001", 3});
    EXPECT_THROW(ChapterText::Print(script, Table()), game::ContentError);
    script = Script();
    script.Nodes.push_back(script.Nodes[0]);
    EXPECT_THROW(ChapterText::Print(script, Table()), game::ContentError);
}

}  // namespace
