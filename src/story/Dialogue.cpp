/*
 * Turns a chapter script into a linked graph of nodes and answers lookups on it. Load checks the
 * chapter id, reads the asset and hands the text to Parse, which works in two stages: it walks the
 * JSON in file order and fills Nodes with texts and raw successor IDs, then indexes the nodes by
 * ID and sets Start and each Next as pointers into Nodes. Those pointers hold only while Nodes is
 * not resized, so nodes must not be added or removed afterwards. RetrieveHistory uses the same
 * index to pair saved records with nodes.
 */
#include "story/Dialogue.h"

#include <utility>

#include "engine/platform/Files.h"
#include "save/QuestSave.h"
#include "story/ContentJson.h"
#include "story/History.h"
#include "story/StringsProject.h"

namespace game {

namespace {

// Members of a node and of a text, so a member given twice can be caught.
enum NodeMember : unsigned {
    // One bit per member lets a single unsigned record what was seen: after ID (1) and IsEnd (16)
    // the mask is 17, and a second ID finds bit 1 already set.
    MEMBER_ID = 1u << 0,
    MEMBER_NODE_TYPE = 1u << 1,
    MEMBER_TAG = 1u << 2,
    MEMBER_EXTRA = 1u << 3,
    MEMBER_IS_END = 1u << 4,
    MEMBER_IS_PLAYER = 1u << 5,
    MEMBER_TEXTS = 1u << 6,
};

struct NodeMemberName {
    const char* name;
    unsigned bit;
};

// Serves both as the name lookup and as the list of required members, so a name added here becomes
// mandatory in every node. A new entry also needs its own bit and a case in the switch of Parse,
// whose default ignores the value.
constexpr NodeMemberName NODE_MEMBERS[] = {
    {"ID", MEMBER_ID},       {"NodeType", MEMBER_NODE_TYPE}, {"Tag", MEMBER_TAG},
    {"Extra", MEMBER_EXTRA}, {"IsEnd", MEMBER_IS_END},       {"IsPlayer", MEMBER_IS_PLAYER},
    {"Texts", MEMBER_TEXTS},
};

}  // namespace

bool Dialogue::IsValidChapterId(std::string_view id) {
    // Two dots need their own test because a single "." is an allowed character: "ch1.2" passes,
    // "a..b" does not.
    if (id.empty() || id.find("..") != std::string_view::npos)
        return false;
    for (char c : id) {
        // Plain ranges cover ASCII only, whatever the locale, so the bytes of a non-ASCII UTF-8
        // letter are refused just like a slash.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

std::string Dialogue::ReadFile(const std::filesystem::path& path) {
    return StringsProject::ReadFile(path);
}

std::unique_ptr<Dialogue> Dialogue::Load(std::string_view dialogueName) {
    if (!IsValidChapterId(dialogueName)) {
        throw ContentError("\"" + std::string(dialogueName) +
                           "\" is not a chapter id (letters, digits, \".\", \"_\" and \"-\" only)");
    }
    // The name with its extension serves both to locate the asset and as the prefix of error
    // messages.
    const std::string fileName = std::string(dialogueName) + ".json";
    return Parse(ReadFile(engine::Files::AssetPath(fileName)), fileName);
}

std::unique_ptr<Dialogue> Dialogue::Parse(std::string_view json, std::string_view fileName) {
    const ContentJson reader(fileName);
    auto none = [] { return std::string(); };
    // The parser, the padded copy and the document back every value read below, so they must live
    // until the walk is done. simdjson also needs the spare bytes that padded_string adds after
    // the text.
    simdjson::ondemand::parser parser;
    const simdjson::padded_string padded(json);
    simdjson::ondemand::document document;
    simdjson::ondemand::object top = reader.TopObject(parser, padded, document);

    auto dialogue = std::make_unique<Dialogue>();
    std::int32_t startId = 0;
    // Separate flags are needed because a StartID of 0 and an empty Name are accepted values and
    // cannot signal absence.
    bool sawStart = false, sawName = false, sawNodes = false;
    for (auto topResult : top) {
        simdjson::ondemand::field topField;
        reader.Check(std::move(topResult).get(topField), none);
        const std::string key(reader.Key(topField, none));
        simdjson::ondemand::value value = topField.value();
        auto keyPath = [&key] { return key; };
        // Members with other names match no branch; their values stay unread and the loop skips
        // them on its next step.
        if (key == "StartID") {
            if (sawStart)
                reader.Fail(key, "the member appears twice");
            sawStart = true;
            // Only the number is kept here, since the node it names may not have been read yet.
            startId = reader.Int32(value, keyPath);
        } else if (key == "Name") {
            if (sawName)
                reader.Fail(key, "the member appears twice");
            sawName = true;
            dialogue->Name = std::string(reader.Text(value, keyPath));
        } else if (key == "Nodes") {
            if (sawNodes)
                reader.Fail(key, "the member appears twice");
            sawNodes = true;
            simdjson::ondemand::array nodes = reader.Array(value, keyPath);
            std::size_t index = 0;
            for (auto nodeResult : nodes) {
                // Indexes count from zero, so the third node is reported as Nodes[2] and its tag
                // as Nodes[2].Tag.
                const std::string nodePath = "Nodes[" + std::to_string(index++) + "]";
                auto atNode = [&nodePath](std::string_view member = {}) {
                    return member.empty() ? nodePath : nodePath + "." + std::string(member);
                };
                simdjson::ondemand::value nodeValue;
                reader.Check(std::move(nodeResult).get(nodeValue), [&] { return atNode(); });
                simdjson::ondemand::object nodeObject =
                    reader.Object(nodeValue, [&] { return atNode(); });
                // The reference holds only until the next emplace_back, which may move the nodes.
                // For the same reason no pointer to a node is stored during the walk.
                Node& node = dialogue->Nodes.emplace_back();
                unsigned seen = 0;
                for (auto memberResult : nodeObject) {
                    simdjson::ondemand::field member;
                    reader.Check(std::move(memberResult).get(member), [&] { return atNode(); });
                    const std::string name(reader.Key(member, [&] { return atNode(); }));
                    unsigned bit = 0;
                    for (const NodeMemberName& known : NODE_MEMBERS) {
                        if (name == known.name)
                            bit = known.bit;
                    }
                    // Unknown members are tolerated, even when repeated, because this comes before
                    // the duplicate test.
                    if (bit == 0)
                        continue;
                    auto at = [&] { return atNode(name); };
                    if (seen & bit)
                        reader.Fail(at(), "the member appears twice");
                    seen |= bit;
                    simdjson::ondemand::value v = member.value();
                    switch (bit) {
                        case MEMBER_ID:
                            node.ID = reader.Int32(v, at);
                            break;
                        case MEMBER_NODE_TYPE:
                            node.Type = std::string(reader.Text(v, at));
                            break;
                        case MEMBER_TAG:
                            node.Tag = std::string(reader.Text(v, at));
                            break;
                        case MEMBER_EXTRA:
                            node.Extra = std::string(reader.Text(v, at));
                            break;
                        case MEMBER_IS_END:
                            node.IsEnd = reader.Bool(v, at);
                            break;
                        case MEMBER_IS_PLAYER:
                            node.IsPlayer = reader.Bool(v, at);
                            break;
                        case MEMBER_TEXTS: {
                            // An empty array satisfies the member and leaves Messages empty, so
                            // users of a node must not assume a first text.
                            simdjson::ondemand::array texts = reader.Array(v, at);
                            std::size_t textIndex = 0;
                            for (auto textResult : texts) {
                                const std::string textPath =
                                    atNode("Texts[" + std::to_string(textIndex++) + "]");
                                auto atText = [&textPath](std::string_view m = {}) {
                                    return m.empty() ? textPath : textPath + "." + std::string(m);
                                };
                                simdjson::ondemand::value textValue;
                                reader.Check(std::move(textResult).get(textValue),
                                             [&] { return atText(); });
                                simdjson::ondemand::object textObject =
                                    reader.Object(textValue, [&] { return atText(); });
                                Message& message = node.Messages.emplace_back();
                                bool sawText = false, sawNext = false;
                                for (auto textMemberResult : textObject) {
                                    simdjson::ondemand::field textMember;
                                    reader.Check(std::move(textMemberResult).get(textMember),
                                                 [&] { return atText(); });
                                    const std::string_view textKey =
                                        reader.Key(textMember, [&] { return atText(); });
                                    if (textKey == "Text") {
                                        if (sawText)
                                            reader.Fail(atText("Text"), "the member appears twice");
                                        sawText = true;
                                        simdjson::ondemand::value t = textMember.value();
                                        message.Text = std::string(
                                            reader.Text(t, [&] { return atText("Text"); }));
                                    } else if (textKey == "Next") {
                                        if (sawNext)
                                            reader.Fail(atText("Next"), "the member appears twice");
                                        sawNext = true;
                                        simdjson::ondemand::value n = textMember.value();
                                        message.NextID =
                                            reader.Int32(n, [&] { return atText("Next"); });
                                    }
                                }
                                if (!sawText)
                                    reader.Fail(atText("Text"), "missing");
                                // NextID defaults to -1, so without this check a forgotten "Next"
                                // would pass for a deliberate end.
                                if (!sawNext)
                                    reader.Fail(atText("Next"), "missing");
                            }
                            break;
                        }
                        default:
                            break;
                    }
                }
                // The first gap in table order is the one reported: a node lacking both Tag and
                // Texts fails on Tag.
                for (const NodeMemberName& known : NODE_MEMBERS) {
                    if (!(seen & known.bit))
                        reader.Fail(atNode(known.name), "missing");
                }
            }
        }
    }
    if (!sawStart)
        reader.Fail("StartID", "missing");
    if (!sawName)
        reader.Fail("Name", "missing");
    if (!sawNodes)
        reader.Fail("Nodes", "missing");
    // Once the top object is used up, the location lies past the end and reports OUT_OF_BOUNDS.
    // Leftover text gives another result and is refused, which the walk over the object alone
    // would not do.
    if (document.current_location().error() != simdjson::OUT_OF_BOUNDS)
        reader.Fail("", "not valid JSON (text after the top-level object)");

    // Links are made once every node exists, so "Next" may name a later node. The first node of
    // an ID wins, as a search in file order would find it.
    for (const Node& node : dialogue->Nodes) dialogue->byId.try_emplace(node.ID, &node);
    // An unknown StartID is not an error: Start is then null, and a NodeTraveller on this dialogue
    // begins without a current node.
    dialogue->Start = dialogue->GetNodeById(startId);
    for (Node& node : dialogue->Nodes) {
        for (Message& message : node.Messages) {
            // -1 means no successor even if some node carries that ID. With nodes 1 and 2, Next 2
            // links to the second node, while 7 and -1 both give null without an error.
            message.Next = message.NextID == -1 ? nullptr : dialogue->GetNodeById(message.NextID);
        }
    }
    return dialogue;
}

const Node* Dialogue::GetNodeById(std::int32_t id) const {
    auto found = byId.find(id);
    return found == byId.end() ? nullptr : found->second;
}

bool Dialogue::RetrieveHistory(const ChapterState* chapter, History* history) const {
    if (!chapter || chapter->Messages.empty() || !history)
        return false;
    // Records are pushed in saved order, so the last one ends on top and is the first that Pop
    // returns.
    for (const MessageState& record : chapter->Messages) {
        history->Push(GetNodeById(record.ID), record);
    }
    return true;
}

}  // namespace game
