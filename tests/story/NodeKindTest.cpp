#include "story/NodeKind.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CaseName.h"
#include "story/Node.h"
#include "story/StringsProject.h"

namespace {

using game::EndingTarget;
using game::Node;
using game::NodeKind;
using Role = game::NodeKind::Role;

// Each rule normalises the tag its own way; a slip in one shows as a wrong role or flag.
struct KindCase {
    const char* name;
    bool player, end;
    const char* type;
    const char* tag;
    const char* extra;
    Role role;
    bool karmaCheck = false, keyPoint = false, print = true, karma = false, music = false;
    EndingTarget ending = EndingTarget::Chapter;
    bool endingKarmaCheck = false;
};

class NodeKindRules : public ::testing::TestWithParam<KindCase> {};

TEST_P(NodeKindRules, ReadsTheNodeAsTheQuestDoes) {
    const KindCase& c = GetParam();
    const std::unique_ptr<game::StringsProject> strings = game::StringsProject::Parse(
        R"({"Strings": {"7": {"Languages": {"RU": "WAIT", "EN": "WAIT"}}}})");
    Node node;
    node.IsPlayer = c.player;
    node.IsEnd = c.end;
    node.Type = c.type;
    node.Tag = c.tag;
    node.Extra = c.extra;
    const NodeKind kind = NodeKind::Of(node, *strings);
    EXPECT_EQ(kind.role, c.role);
    EXPECT_EQ(kind.karmaCheck, c.karmaCheck);
    EXPECT_EQ(kind.keyPoint, c.keyPoint);
    EXPECT_EQ(kind.print, c.print);
    EXPECT_EQ(kind.karma, c.karma);
    EXPECT_EQ(kind.music, c.music);
    EXPECT_EQ(kind.ending, c.ending);
    EXPECT_EQ(kind.endingKarmaCheck, c.endingKarmaCheck);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NodeKindRules,
    ::testing::Values(
        KindCase{"PlainLine", false, false, "BIKER", "", "", Role::Line},
        KindCase{"KarmaLowerCase", false, false, "BIKER", "karma", "-3", Role::Line, false, false,
                 true, true},
        KindCase{"MusicLine", false, false, "Character", "Music", "CALM", Role::Line, false, false,
                 true, false, true},
        KindCase{"WaitUpperCased", false, false, "SYSTEM", "wait", "60", Role::Wait},
        KindCase{"WaitByReference", false, false, "SYSTEM", "^7", "60", Role::Wait},
        KindCase{"WaitWithBlanksIsNoWait", false, false, "SYSTEM", " WAIT", "60", Role::SystemLine},
        KindCase{"SystemTypeAnyCase", false, false, "system", "", "", Role::SystemLine},
        KindCase{"KarmaOnSystemLineCountsNothing", false, false, "SYSTEM", "KARMA", "1",
                 Role::SystemLine},
        KindCase{"MinigameOnASystemNode", false, false, "SYSTEM", "M.CODE", "123", Role::Minigame},
        KindCase{"MinigamePrefixIsCaseSensitive", false, false, "PLUMPY", "m.word", "cat",
                 Role::Line},
        KindCase{"KarmaCheckTrimmed", true, false, "", " karma_check ", "", Role::Choice, true},
        KindCase{"KeyPointNotTrimmed", true, false, "", "KEY_POINT ", "", Role::Choice},
        KindCase{"KeyPoint", true, false, "", "key_point", "", Role::Choice, false, true},
        KindCase{"DoNotPrint", true, false, "", "Do_Not_Print", "", Role::Choice, false, false,
                 false},
        KindCase{"PlayerWinsOverEnd", true, true, "", "", "FAIL", Role::Choice},
        KindCase{"SuccessTrimmedAndUpperCased", false, true, "", "", " success ", Role::Ending,
                 false, false, true, false, false, EndingTarget::Success},
        KindCase{"Fail", false, true, "", "WAIT", "FAIL", Role::Ending, false, false, true, false,
                 false, EndingTarget::Fail},
        KindCase{"KarmaCheckEndingExactOnly", false, true, "", "", "KARMA_CHECK", Role::Ending,
                 false, false, true, false, false, EndingTarget::Chapter, true},
        KindCase{"KarmaCheckEndingLowerIsAChapter", false, true, "", "", "karma_check",
                 Role::Ending},
        KindCase{"NextChapter", false, true, "", "", "Chapter2.Part1", Role::Ending}),
    testing_names::ByName{});

TEST(NodeKindWords, ExactSpellingIsWhatTheLinterHoldsTheContentTo) {
    EXPECT_EQ(NodeKind::ExactTagWord(""), game::TagWord::None);
    EXPECT_EQ(NodeKind::ExactTagWord("WAIT"), game::TagWord::Wait);
    EXPECT_EQ(NodeKind::ExactTagWord("wait"), game::TagWord::Unknown);
    EXPECT_EQ(NodeKind::ExactTagWord("M.ANYTHING"), game::TagWord::Minigame);
    EXPECT_EQ(NodeKind::ExactTagWord("KARMA_CHECK"), game::TagWord::KarmaCheck);
    EXPECT_TRUE(NodeKind::IsExactOutcome("FAIL", EndingTarget::Fail));
    EXPECT_FALSE(NodeKind::IsExactOutcome(" FAIL", EndingTarget::Fail));
    EXPECT_FALSE(NodeKind::IsExactOutcome("SUCCESS", EndingTarget::Chapter));
    EXPECT_EQ(NodeKind::EndingTargetOf(" fail\t"), EndingTarget::Fail);
}

// What the chapter text writes for a tag word must read back as that word.
TEST(NodeKindWords, EachSpellingReadsBackAsItsWord) {
    using game::TagWord;
    for (TagWord word : {TagWord::Wait, TagWord::Karma, TagWord::Music, TagWord::KarmaCheck,
                         TagWord::KeyPoint, TagWord::DoNotPrint}) {
        const std::string_view spelling = NodeKind::Spelling(word);
        ASSERT_FALSE(spelling.empty()) << static_cast<int>(word);
        EXPECT_EQ(NodeKind::ExactTagWord(spelling), word) << spelling;
    }
    for (TagWord word : {TagWord::None, TagWord::Minigame, TagWord::Unknown}) {
        EXPECT_TRUE(NodeKind::Spelling(word).empty()) << static_cast<int>(word);
    }
}

}  // namespace
