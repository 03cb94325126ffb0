#include "story/Dialogue.h"

#include <map>
#include <utility>

#include "engine/platform/Files.h"
#include "save/QuestSave.h"
#include "story/ChapterFiles.h"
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

// The member a name denotes, 0 for none: by its length first, so a name is compared with one or
// two candidates, not all seven.
unsigned NodeMemberBit(std::string_view name) {
    switch (name.size()) {
        case 2:
            if (name == "ID")
                return MEMBER_ID;
            break;
        case 3:
            if (name == "Tag")
                return MEMBER_TAG;
            break;
        case 5:
            if (name == "Extra")
                return MEMBER_EXTRA;
            if (name == "IsEnd")
                return MEMBER_IS_END;
            if (name == "Texts")
                return MEMBER_TEXTS;
            break;
        case 8:
            if (name == "NodeType")
                return MEMBER_NODE_TYPE;
            if (name == "IsPlayer")
                return MEMBER_IS_PLAYER;
            break;
        default:
            break;
    }
    return 0;
}

// JSON paths, built only for an error.
std::string NodePath(std::size_t node, std::string_view member = {}) {
    std::string path = "Nodes[" + std::to_string(node) + "]";
    if (!member.empty()) {
        path += '.';
        path += member;
    }
    return path;
}

std::string TextPath(std::size_t node, std::size_t text, std::string_view member = {}) {
    std::string path = NodePath(node) + ".Texts[" + std::to_string(text) + "]";
    if (!member.empty()) {
        path += '.';
        path += member;
    }
    return path;
}

// One text of a node: its "Text" and "Next", both required.
void ParseMessage(const ContentJson& reader, simdjson::ondemand::value& textValue, std::size_t at,
                  std::size_t t, Message& message) {
    auto atText = [at, t] { return TextPath(at, t); };
    simdjson::ondemand::object textObject = reader.Object(textValue, atText);
    bool sawText = false, sawNext = false;
    for (auto textMemberResult : textObject) {
        reader.Check(textMemberResult.error(), atText);
        simdjson::ondemand::field& textMember = textMemberResult.value_unsafe();
        const std::string_view textKey = reader.Key(textMember, atText);
        if (textKey == "Text") {
            auto atTextText = [at, t] { return TextPath(at, t, "Text"); };
            if (sawText)
                reader.Fail(atTextText(), "the member appears twice");
            sawText = true;
            simdjson::ondemand::value& tv = textMember.value();
            message.Text = std::string(reader.Text(tv, atTextText));
        } else if (textKey == "Next") {
            auto atNext = [at, t] { return TextPath(at, t, "Next"); };
            if (sawNext)
                reader.Fail(atNext(), "the member appears twice");
            sawNext = true;
            simdjson::ondemand::value& n = textMember.value();
            message.NextID = reader.Int32(n, atNext);
        }
    }
    if (!sawText)
        reader.Fail(TextPath(at, t, "Text"), "missing");
    if (!sawNext)
        reader.Fail(TextPath(at, t, "Next"), "missing");
}

template <class Path>
void ParseTexts(const ContentJson& reader, simdjson::ondemand::value& v, Path&& atMember,
                std::size_t at, Node& node) {
    simdjson::ondemand::array texts = reader.Array(v, atMember);
    std::size_t textIndex = 0;
    for (auto textResult : texts) {
        const std::size_t t = textIndex++;
        simdjson::ondemand::value textValue;
        reader.Check(std::move(textResult).get(textValue), [at, t] { return TextPath(at, t); });
        ParseMessage(reader, textValue, at, t, node.Messages.emplace_back());
    }
}

template <class Path>
void ParseNodeMember(const ContentJson& reader, unsigned bit, simdjson::ondemand::value& v,
                     Path&& atMember, std::size_t at, Node& node) {
    switch (bit) {
        case MEMBER_ID:
            node.ID = reader.Int32(v, atMember);
            break;
        case MEMBER_NODE_TYPE:
            node.Type = std::string(reader.Text(v, atMember));
            break;
        case MEMBER_TAG:
            node.Tag = std::string(reader.Text(v, atMember));
            break;
        case MEMBER_EXTRA:
            node.Extra = std::string(reader.Text(v, atMember));
            break;
        case MEMBER_IS_END:
            node.IsEnd = reader.Bool(v, atMember);
            break;
        case MEMBER_IS_PLAYER:
            node.IsPlayer = reader.Bool(v, atMember);
            break;
        case MEMBER_TEXTS:
            ParseTexts(reader, v, atMember, at, node);
            break;
        default:
            break;
    }
}

void ParseNode(const ContentJson& reader, simdjson::ondemand::value& nodeValue, std::size_t at,
               Node& node) {
    auto atNode = [at] { return NodePath(at); };
    simdjson::ondemand::object nodeObject = reader.Object(nodeValue, atNode);
    unsigned seen = 0;
    for (auto memberResult : nodeObject) {
        // The field is used where the iteration made it, not copied out.
        reader.Check(memberResult.error(), atNode);
        simdjson::ondemand::field& member = memberResult.value_unsafe();
        const std::string_view name = reader.Key(member, atNode);
        const unsigned bit = NodeMemberBit(name);
        if (bit == 0)
            continue;
        auto atMember = [at, name] { return NodePath(at, name); };
        if (seen & bit)
            reader.Fail(atMember(), "the member appears twice");
        seen |= bit;
        ParseNodeMember(reader, bit, member.value(), atMember, at, node);
    }
    for (const NodeMemberName& known : NODE_MEMBERS) {
        if (!(seen & known.bit))
            reader.Fail(NodePath(at, known.name), "missing");
    }
}

template <class Path>
void ParseNodes(const ContentJson& reader, simdjson::ondemand::value& value, Path&& keyPath,
                std::vector<Node>& out) {
    simdjson::ondemand::array nodes = reader.Array(value, keyPath);
    std::size_t nodeIndex = 0;
    for (auto nodeResult : nodes) {
        const std::size_t at = nodeIndex++;
        simdjson::ondemand::value nodeValue;
        reader.Check(std::move(nodeResult).get(nodeValue), [at] { return NodePath(at); });
        ParseNode(reader, nodeValue, at, out.emplace_back());
    }
}

}  // namespace

bool Dialogue::IsValidChapterId(std::string_view id) {
    if (id.empty() || id.find("..") != std::string_view::npos)
        return false;
    // An id ending in a plain number would name the file of a chapter's numbered section.
    if (const std::size_t dot = id.rfind('.');
        dot != std::string_view::npos && dot + 1 < id.size() &&
        id.find_first_not_of("0123456789", dot + 1) == std::string_view::npos)
        return false;
    for (char c : id) {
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

namespace {

std::map<std::string, std::string, std::less<>>& EditedScripts() {
    static std::map<std::string, std::string, std::less<>> scripts;
    return scripts;
}

}  // namespace

void Dialogue::SetEditedScript(const std::string& chapterId, std::string json) {
    EditedScripts()[chapterId] = std::move(json);
}

void Dialogue::ClearEditedScript(const std::string& chapterId) {
    EditedScripts().erase(chapterId);
}

void Dialogue::ClearEditedScripts() {
    EditedScripts().clear();
}

std::unique_ptr<Dialogue> Dialogue::Load(std::string_view dialogueName) {
    if (!IsValidChapterId(dialogueName)) {
        throw ContentError("\"" + std::string(dialogueName) +
                           "\" is not a chapter id (letters, digits, \".\", \"_\" and \"-\" only)");
    }
    const std::string fileName = ChapterFiles::FileName(dialogueName);
    if (const auto edited = EditedScripts().find(dialogueName); edited != EditedScripts().end()) {
        return Parse(edited->second, fileName);
    }
    return Parse(ReadFile(engine::Files::AssetPath(fileName)), fileName);
}

std::unique_ptr<Dialogue> Dialogue::Parse(std::string_view json, std::string_view fileName) {
    const ContentJson reader(fileName);
    auto none = [] { return std::string(); };
    simdjson::ondemand::parser parser;
    const simdjson::padded_string padded(json);
    simdjson::ondemand::document document;
    simdjson::ondemand::object top = reader.TopObject(parser, padded, document);

    auto dialogue = std::make_unique<Dialogue>();
    std::int32_t startId = 0;
    bool sawStart = false, sawName = false, sawNodes = false;
    for (auto topResult : top) {
        simdjson::ondemand::field topField;
        reader.Check(std::move(topResult).get(topField), none);
        const std::string_view key = reader.Key(topField, none);
        simdjson::ondemand::value& value = topField.value();
        auto keyPath = [key] { return std::string(key); };
        if (key == "StartID") {
            if (sawStart)
                reader.Fail(key, "the member appears twice");
            sawStart = true;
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
            ParseNodes(reader, value, keyPath, dialogue->Nodes);
        }
    }
    if (!sawStart)
        reader.Fail("StartID", "missing");
    if (!sawName)
        reader.Fail("Name", "missing");
    if (!sawNodes)
        reader.Fail("Nodes", "missing");
    if (document.current_location().error() != simdjson::OUT_OF_BOUNDS)
        reader.Fail("", "not valid JSON (text after the top-level object)");

    // Links are made once every node exists, so "Next" may name a later node. The first node of
    // an ID wins, as a search in file order would find it.
    for (const Node& node : dialogue->Nodes) dialogue->byId.try_emplace(node.ID, &node);
    dialogue->Start = dialogue->GetNodeById(startId);
    for (Node& node : dialogue->Nodes) {
        for (Message& message : node.Messages) {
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
