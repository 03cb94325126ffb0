#include "story/Dialogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaseName.h"
#include "save/QuestSave.h"
#include "story/ContentError.h"
#include "story/ContentFixture.h"
#include "story/History.h"
#include "story/NodeTraveller.h"
#include "story/StringsProject.h"

namespace {

using game::ContentError;
using game::Dialogue;
using game::Node;
using game::NodeTraveller;
using game::StringsProject;

// A small string table for "^id" references. Entry 6 holds a break inside the string, entry 9 is
// empty in both languages, and 404 is left out so tests can ask for an unknown id. The tests
// expect English until they switch the language.
std::unique_ptr<StringsProject> Strings() {
    return StringsProject::Parse(R"({"Strings": {
        "5": {"Languages": {"RU": "WAIT", "EN": "WAIT"}},
        "6": {"Languages": {"RU": "Один<br>Два", "EN": "One<br>Two"}},
        "8": {"Languages": {"RU": "Да", "EN": "Yes"}},
        "9": {"Languages": {"RU": "", "EN": ""}}
    }})");
}

// One NPC node as a chapter script member.
std::string NodeJson(int id, const std::string& text, int next, bool player = false,
                     const std::string& secondText = "", int secondNext = -1,
                     const std::string& tag = "") {
    // The texts are pasted in without escaping, so an argument must already be valid inside a JSON
    // string: "\\t" in a C++ literal reaches the parser as \t and becomes a tab. The second reply
    // is written for a player node only.
    std::string texts = R"({"Text": ")" + text + R"(", "Next": )" + std::to_string(next) + "}";
    if (player) {
        texts +=
            R"(, {"Text": ")" + secondText + R"(", "Next": )" + std::to_string(secondNext) + "}";
    }
    return R"({"ID": )" + std::to_string(id) + R"(, "NodeType": "PLUMPY", "Tag": ")" + tag +
           R"(", "Extra": "", "IsEnd": false, "IsPlayer": )" + (player ? "true" : "false") +
           R"(, "Texts": [)" + texts + "]}";
}

// Puts the nodes in the order given, which tests rely on when they index Nodes. The start id need
// not belong to any node.
std::unique_ptr<Dialogue> Script(int start, const std::vector<std::string>& nodes) {
    std::string json =
        R"({"Name": "Test", "StartID": )" + std::to_string(start) + R"(, "Nodes": [)";
    for (std::size_t i = 0; i < nodes.size(); ++i) json += (i ? "," : "") + nodes[i];
    return Dialogue::Parse(json + "]}", "Test.json");
}

// ---- Phrases -----------------------------------------------------------------------------------

struct PhraseCase {
    const char* name;
    const char* text;
    std::vector<std::string> phrases;
};

class Phrases : public ::testing::TestWithParam<PhraseCase> {};

TEST_P(Phrases, SplitAtBreaksTrimmedWithoutEmptyPieces) {
    auto strings = Strings();
    auto dialogue = Script(1, {NodeJson(1, GetParam().text, -1)});
    EXPECT_EQ(dialogue->Start->GetPhrases(*strings), GetParam().phrases);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Phrases,
    ::testing::Values(
        PhraseCase{"BlankPieceDropped", "First.<br> <br>Second.", {"First.", "Second."}},
        PhraseCase{"Empty", "", {}}, PhraseCase{"BreakOnly", "<br>", {}},
        PhraseCase{"EmptyString", "^9", {}}, PhraseCase{"Trimmed", "  padded\\t ", {"padded"}},
        PhraseCase{"UpperCaseBreakIsText", "a<BR>b", {"a<BR>b"}},
        PhraseCase{"StringReference", "^6", {"One", "Two"}},
        PhraseCase{"AbsentString", "^404", {"There is no string with such ID"}},
        PhraseCase{"ThreePieces", "a<br>b<br>c", {"a", "b", "c"}}),
    testing_names::ByName());

// The phrases of a player node are its replies, and a phrase's index picks the reply to follow.
// Splitting at the break would give three entries and shift that index.
TEST(DialoguePhrases, PlayerNodeGivesBothRepliesUnsplitAndUntrimmed) {
    auto strings = Strings();
    auto dialogue = Script(1, {NodeJson(1, " a<br>b ", -1, true, "^8", -1)});
    EXPECT_EQ(dialogue->Start->GetPhrases(*strings), (std::vector<std::string>{" a<br>b ", "Yes"}));
}

TEST(DialoguePhrases, TagsResolveAnewAtEveryRead) {
    auto strings = Strings();
    auto dialogue = Script(1, {NodeJson(1, "x", 2, false, "", -1, "WAIT"),
                               NodeJson(2, "y", -1, false, "", -1, "^5"), NodeJson(3, "^8", -1)});
    EXPECT_EQ(dialogue->GetNodeById(1)->LocalizedTag(*strings), "WAIT");
    EXPECT_EQ(dialogue->GetNodeById(2)->LocalizedTag(*strings), "WAIT");
    // Tag keeps the raw reference; LocalizedTag does the lookup. That is why a language change
    // below takes effect without loading the dialogue again.
    EXPECT_EQ(dialogue->GetNodeById(2)->Tag, "^5");
    EXPECT_EQ(dialogue->GetNodeById(3)->GetPhrases(*strings), std::vector<std::string>{"Yes"});
    strings->SetCurrentLanguage("RU");
    EXPECT_EQ(dialogue->GetNodeById(3)->GetPhrases(*strings), std::vector<std::string>{"Да"});
}

// ---- Loading -----------------------------------------------------------------------------------

TEST(DialogueLoad, LinksForwardAndKeepsFileOrder) {
    auto dialogue =
        Script(2, {NodeJson(1, "end", -1), NodeJson(2, "start", 3), NodeJson(3, "mid", 1)});
    EXPECT_EQ(dialogue->Name, "Test");
    ASSERT_NE(dialogue->Start, nullptr);
    EXPECT_EQ(dialogue->Start->ID, 2);
    // Node 2 points to a node that comes after it in the file, so links can be set only once all
    // nodes are in place. They are addresses of elements in Nodes, not copies.
    EXPECT_EQ(dialogue->Start->Messages[0].Next, &dialogue->Nodes[2]);
    EXPECT_EQ(dialogue->Nodes[2].Messages[0].Next, &dialogue->Nodes[0]);
    EXPECT_EQ(dialogue->Nodes[0].Messages[0].Next, nullptr);
    EXPECT_EQ(dialogue->Start->Type, "PLUMPY");
}

// Id 1 occurs twice, at positions 1 and 2. The start, the lookup and the link from node 2 must
// agree on the earlier one, or a jump and a lookup by id would lead to different texts.
TEST(DialogueLoad, DuplicateIdsFindTheEarlierNode) {
    auto dialogue =
        Script(1, {NodeJson(2, "jump", 1), NodeJson(1, "first", -1), NodeJson(1, "second", -1)});
    EXPECT_EQ(dialogue->Start, &dialogue->Nodes[1]);
    EXPECT_EQ(dialogue->GetNodeById(1), &dialogue->Nodes[1]);
    EXPECT_EQ(dialogue->Nodes[0].Messages[0].Next, &dialogue->Nodes[1]);
}

TEST(DialogueLoad, UnknownStartAndNextGiveNone) {
    auto strings = Strings();
    auto dialogue = Script(99, {NodeJson(1, "a", 42)});
    EXPECT_EQ(dialogue->Start, nullptr);
    EXPECT_EQ(dialogue->Nodes[0].Messages[0].Next, nullptr);
    // The number from the file is kept even though it leads nowhere, so a broken link can be told
    // from an intended end, which has -1.
    EXPECT_EQ(dialogue->Nodes[0].Messages[0].NextID, 42);
    // A cursor without a start node is still usable: it reports no message, and Next() stays at
    // none.
    NodeTraveller cursor(*dialogue, *strings);
    EXPECT_EQ(cursor.Current, nullptr);
    EXPECT_EQ(cursor.MessageIndex, -1);
    EXPECT_EQ(cursor.MessageForChat(), "");
    EXPECT_EQ(cursor.Next(), nullptr);
}

struct BadScript {
    const char* name;
    const char* json;
    const char* message;
};

class DialogueLoadErrors : public ::testing::TestWithParam<BadScript> {};

// The whole text is compared, including the path to the faulty member. Only ContentError is
// caught, so an exception of another type also fails the test.
TEST_P(DialogueLoadErrors, NameTheFileAndPath) {
    try {
        Dialogue::Parse(GetParam().json, "Chapter1.json");
        FAIL() << "loaded";
    } catch (const ContentError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

// A macro and not a constant, because adjacent string literals are joined at compile time and a
// variable could not stand between them.
#define NODE_OK \
    R"({"ID": 1, "NodeType": "", "Tag": "", "Extra": "", "IsEnd": false, "IsPlayer": false, "Texts": []})"

INSTANTIATE_TEST_SUITE_P(
    Table, DialogueLoadErrors,
    ::testing::Values(
        BadScript{"NotAnObject", R"([])", "Chapter1.json: expected an object"},
        BadScript{"NoStartID", R"({"Name": "x", "Nodes": []})", "Chapter1.json: StartID: missing"},
        BadScript{"NoName", R"({"StartID": 1, "Nodes": []})", "Chapter1.json: Name: missing"},
        BadScript{"NoNodes", R"({"StartID": 1, "Name": "x"})", "Chapter1.json: Nodes: missing"},
        BadScript{"StartIDNotAnInteger", R"({"StartID": "1", "Name": "x", "Nodes": []})",
                  "Chapter1.json: StartID: expected an integer"},
        BadScript{"NodesNotAnArray", R"({"StartID": 1, "Name": "x", "Nodes": {}})",
                  "Chapter1.json: Nodes: expected an array"},
        BadScript{"TagNotText",
                  R"({"StartID": 1, "Name": "x", "Nodes": [)" NODE_OK
                  R"(, {"ID": 2, "NodeType": "", "Tag": null}]})",
                  "Chapter1.json: Nodes[1].Tag: expected a text"},
        BadScript{"IDFraction", R"({"StartID": 1, "Name": "x", "Nodes": [{"ID": 1.5}]})",
                  "Chapter1.json: Nodes[0].ID: expected a 32-bit integer"},
        BadScript{"IDBeyond32Bits", R"({"StartID": 1, "Name": "x", "Nodes": [{"ID": 4294967296}]})",
                  "Chapter1.json: Nodes[0].ID: expected a 32-bit integer"},
        BadScript{
            "NoIsEnd",
            R"({"StartID": 1, "Name": "x", "Nodes": [{"ID": 1, "NodeType": "", "Tag": "", "Extra": "",
                  "IsPlayer": false, "Texts": []}]})",
            "Chapter1.json: Nodes[0].IsEnd: missing"},
        BadScript{"IsEndNotBool",
                  R"({"StartID": 1, "Name": "x", "Nodes": [{"ID": 1, "IsEnd": 0}]})",
                  "Chapter1.json: Nodes[0].IsEnd: expected true or false"},
        BadScript{"MemberTwice", R"({"StartID": 1, "Name": "x", "Nodes": [{"ID": 1, "ID": 2}]})",
                  "Chapter1.json: Nodes[0].ID: the member appears twice"},
        BadScript{"NoNext", R"({"StartID": 1, "Name": "x", "Nodes": [{"Texts": [{"Text": "a"}]}]})",
                  "Chapter1.json: Nodes[0].Texts[0].Next: missing"},
        BadScript{"TextNotText",
                  R"({"StartID": 1, "Name": "x", "Nodes": [{"Texts": [{"Next": -1, "Text": 3}]}]})",
                  "Chapter1.json: Nodes[0].Texts[0].Text: expected a text"},
        BadScript{"NodeNotAnObject", R"({"StartID": 1, "Name": "x", "Nodes": [7]})",
                  "Chapter1.json: Nodes[0]: expected an object"}),
    testing_names::ByName());

// The text breaks off inside a node. The JSON parser's own failure must arrive as a ContentError
// too, so callers need to catch one type; its wording is not checked.
TEST(DialogueLoadErrors, BrokenJsonIsAContentError) {
    EXPECT_THROW(
        Dialogue::Parse(R"({"StartID": 1, "Name": "x", "Nodes": [{"ID": )", "Chapter1.json"),
        ContentError);
}

// ---- The cursor --------------------------------------------------------------------------------

TEST(NodeTravellerMoves, WalksBubblesThenSuccessors) {
    auto strings = Strings();
    auto dialogue =
        Script(1, {NodeJson(1, "a<br>b<br>c", 2), NodeJson(2, "", 3), NodeJson(3, "last", -1)});
    NodeTraveller cursor(*dialogue, *strings);
    ASSERT_EQ(cursor.Current, dialogue->GetNodeById(1));
    EXPECT_EQ(cursor.MessageForChat(), "a");
    // Next() returns the same node while phrases remain and moves only MessageIndex; the returned
    // node changes after the third phrase.
    EXPECT_EQ(cursor.Next(), dialogue->GetNodeById(1));
    EXPECT_EQ(cursor.MessageIndex, 1);
    EXPECT_EQ(cursor.Next(), dialogue->GetNodeById(1));
    EXPECT_EQ(cursor.MessageForChat(), "c");
    // Node 2 has no phrases: it is entered with nothing to show and left at the next step.
    EXPECT_EQ(cursor.Next(), dialogue->GetNodeById(2));
    EXPECT_EQ(cursor.MessageIndex, 0);
    EXPECT_EQ(cursor.MessageForChat(), "");
    EXPECT_EQ(cursor.Next(), dialogue->GetNodeById(3));
    EXPECT_EQ(cursor.Next(), nullptr);
    // Past the last node the index becomes -1 and the phrases are unset, unlike at the empty node
    // 2, where the index was 0.
    EXPECT_EQ(cursor.MessageIndex, -1);
    EXPECT_FALSE(cursor.MessagesForChat.has_value());
}

TEST(NodeTravellerMoves, PlayerNodeFollowsTheChosenReply) {
    auto strings = Strings();
    auto dialogue = Script(
        1, {NodeJson(1, "left", 2, true, "right", 3), NodeJson(2, "L", -1), NodeJson(3, "R", -1)});
    NodeTraveller cursor(*dialogue, *strings);
    EXPECT_EQ(*cursor.MessagesForChat, (std::vector<std::string>{"left", "right"}));
    // The caller stores the player's pick in MessageIndex before calling Next(). Here 1 takes the
    // second reply's link to node 3, and 0 further down takes the first one's to node 2.
    cursor.MessageIndex = 1;
    EXPECT_EQ(cursor.Next(), dialogue->GetNodeById(3));

    cursor.SetNode(1);
    cursor.MessageIndex = 0;
    EXPECT_EQ(cursor.Next(), dialogue->GetNodeById(2));
    cursor.SetNode(404);
    EXPECT_EQ(cursor.Current, nullptr);
    EXPECT_EQ(cursor.MessageIndex, -1);
}

// The peek begins with the current node and leaves the cursor where it is. From node 1 it gathers
// 1 and 2 and stops before player node 3; starting on node 3 gives nothing. Nodes 4 and 5 point at
// each other, so it must stop at a node already gathered or it would never end.
TEST(NodeTravellerMoves, PeekStopsBeforePlayerNodeAndOnCycles) {
    auto strings = Strings();
    auto dialogue =
        Script(1, {NodeJson(1, "a", 2), NodeJson(2, "b", 3), NodeJson(3, "c", 4, true, "d", 4),
                   NodeJson(4, "e", 5), NodeJson(5, "f", 4)});
    NodeTraveller cursor(*dialogue, *strings);
    const std::vector<const Node*> run = cursor.PeekNextNPCMessages();
    EXPECT_EQ(run, (std::vector<const Node*>{dialogue->GetNodeById(1), dialogue->GetNodeById(2)}));
    EXPECT_EQ(cursor.Current, dialogue->GetNodeById(1));
    cursor.SetNode(3);
    EXPECT_TRUE(cursor.PeekNextNPCMessages().empty());
    cursor.SetNode(4);
    EXPECT_EQ(cursor.PeekNextNPCMessages().size(), 2u);
}

// ---- History -----------------------------------------------------------------------------------

TEST(DialogueHistory, RetrievePushesEveryRecordEvenWithoutANode) {
    auto dialogue = Script(1, {NodeJson(1, "a", 2), NodeJson(2, "b", -1)});
    game::History history;
    game::ChapterState chapter;
    // Both a chapter without records and a null chapter give false and leave the history
    // untouched.
    EXPECT_FALSE(dialogue->RetrieveHistory(&chapter, &history));
    EXPECT_FALSE(dialogue->RetrieveHistory(nullptr, &history));
    EXPECT_TRUE(history.IsEmpty());

    chapter.Messages.resize(3);
    chapter.Messages[0].ID = 1;
    // No node has id 77. Its record is still pushed, with a null Node, so users of the history
    // must check for that.
    chapter.Messages[1].ID = 77;
    chapter.Messages[2].ID = 2;
    chapter.Messages[2].Index = 4;
    EXPECT_FALSE(dialogue->RetrieveHistory(&chapter, nullptr));
    ASSERT_TRUE(dialogue->RetrieveHistory(&chapter, &history));

    // Records come back last first. Each entry carries its saved state next to the node, here the
    // index 4.
    auto top = history.Pop();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->Node, dialogue->GetNodeById(2));
    EXPECT_EQ(top->State.Index, 4);
    EXPECT_EQ(history.Pop()->Node, nullptr);
    EXPECT_EQ(history.Pop()->Node, dialogue->GetNodeById(1));
    EXPECT_FALSE(history.Pop());
}

// ---- Chapter ids -------------------------------------------------------------------------------

TEST(ChapterIds, OnlyPlainFileNames) {
    for (const char* ok :
         {"Chapter1", "Chapter5.Part2", "DLC_01", "Test01.SimpleMessages", "a-b"}) {
        EXPECT_TRUE(Dialogue::IsValidChapterId(ok)) << ok;
    }
    // Load() builds a file name from the id, so separators and ".." must not get through. A single
    // dot is fine, as in "Chapter5.Part2", but two in a row are refused even inside a name. "x\n"
    // makes sure that a trailing line break is not overlooked.
    for (const char* bad : {"", "../x", "a/b", "a\\b", "..", "Chapter1..json", "/etc/passwd", "a b",
                            "Глава", "x\n"}) {
        EXPECT_FALSE(Dialogue::IsValidChapterId(bad)) << bad;
    }
}

class DialogueFiles : public storytest::ContentTest {};

TEST_F(DialogueFiles, LoadsFromTheAssetFolderAndRefusesPaths) {
    WriteAsset("Chapter1.json", R"({"StartID": 1, "Name": "One", "Nodes": [)" NODE_OK "]}");
    WriteBytes(dir / "x.json", R"({"StartID": 1, "Name": "Outside", "Nodes": []})");
    EXPECT_EQ(Dialogue::Load("Chapter1")->Name, "One");
    for (const char* bad : {"../x", "a/b", ""}) {
        try {
            Dialogue::Load(bad);
            ADD_FAILURE() << bad << " loaded";
        } catch (const ContentError& error) {
            EXPECT_NE(std::string(error.what()).find("is not a chapter id"), std::string::npos);
        }
    }
    try {
        Dialogue::Load("Missing");
        ADD_FAILURE() << "loaded";
    } catch (const ContentError& error) {
        EXPECT_TRUE(std::string(error.what())
                        .starts_with("Missing.json: the file cannot be read (no such file in the "
                                     "asset folder "))
            << error.what();
    }
}

}  // namespace
