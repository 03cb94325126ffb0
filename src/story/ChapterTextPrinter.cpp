// Printing a chapter script as its text.
#include "story/ChapterText.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "story/ChapterTextSyntax.h"
#include "story/ContentError.h"
#include "story/JsonText.h"

namespace game {

namespace {

using namespace chapter_text;

std::string Token(std::string_view text) {
    if (!NeedsQuotes(text)) {
        return std::string(text);
    }
    std::string out;
    JsonText::AppendQuoted(out, text);
    return out;
}

// A language line: raw after "ru: " when the text survives an editor as it is, quoted otherwise.
std::string LanguageLine(std::string_view indent, std::string_view code, std::string_view text) {
    const bool raw = std::none_of(text.begin(), text.end(),
                                  [](char c) { return static_cast<unsigned char>(c) < ' '; }) &&
                     (text.empty() || (text.front() != ' ' && text.back() != ' '));
    std::string line(indent);
    line += code;
    if (raw) {
        line += ':';
        if (!text.empty()) {
            line += ' ';
            line += text;
        }
    } else {
        line += ' ';
        JsonText::AppendQuoted(line, text);
    }
    line += '\n';
    return line;
}

class Printer {
public:
    Printer(const ChapterScript& chapter, const StringTable& strings)
        : script(chapter), table(strings) {}

    std::string Print() {
        Check();
        Survey();
        std::string out;
        out += "chapter " + QuotedAlways(script.Name) + "\n";
        if (script.Nodes.front().ID != script.StartID) {
            out += "start " + Target(script.StartID) + "\n";
        }
        for (std::size_t n = 0; n < script.Nodes.size(); ++n) {
            const ChapterScript::Node& node = script.Nodes[n];
            out += '\n';
            if (labelled.contains(node.ID)) {
                out += "= " + Label(node.ID) + "\n";
            }
            out += Header(node);
            if (node.IsPlayer) {
                for (const ChapterScript::Text& reply : node.Texts) {
                    out += "  >";
                    if (StringRef(reply.Text)) {
                        out += " " + reply.Text;
                    }
                    out += " -> " + Target(reply.Next);
                    if (karmaOnReply.contains(&reply)) {
                        out += " karma " + Token(NodeById(reply.Next)->Extra);
                    }
                    out += '\n';
                    out += Languages("    ", reply.Text);
                }
            } else {
                const ChapterScript::Text& text = node.Texts.front();
                out += Languages("  ", text.Text);
                const std::int32_t fallthrough = Fallthrough(n);
                if (text.Next != fallthrough) {
                    out += "  -> " + Target(text.Next) + "\n";
                }
            }
            if (const auto ref = StringRef(node.Extra); ref && table.Find(*ref)) {
                out += LanguageLine("  ", "extra ru", table.Find(*ref)->RU);
                out += LanguageLine("  ", "extra en", table.Find(*ref)->EN);
            }
        }
        return out;
    }

private:
    static std::string QuotedAlways(std::string_view text) {
        std::string out;
        JsonText::AppendQuoted(out, text);
        return out;
    }

    [[noreturn]] void Refuse(const ChapterScript::Node& node, const std::string& why) const {
        throw ContentError("node " + std::to_string(node.ID) + ": " + why);
    }

    void Check() const {
        if (script.Nodes.empty()) {
            throw ContentError("the chapter has no nodes");
        }
        std::unordered_set<std::int32_t> ids;
        for (const ChapterScript::Node& node : script.Nodes) {
            if (!ids.insert(node.ID).second) {
                Refuse(node, "the id is there twice");
            }
            if (node.IsPlayer && node.Texts.empty()) {
                Refuse(node, "a choice without replies");
            }
            if (!node.IsPlayer && node.Texts.size() != 1) {
                Refuse(node, "a bubble needs exactly one text, it has " +
                                 std::to_string(node.Texts.size()));
            }
        }
    }

    const ChapterScript::Node* NodeById(std::int32_t id) const {
        const auto it = byId.find(id);
        return it == byId.end() ? nullptr : it->second;
    }

    std::int32_t Fallthrough(std::size_t n) const {
        if (script.Nodes[n].IsEnd || n + 1 >= script.Nodes.size()) {
            return NONE;
        }
        return script.Nodes[n + 1].ID;
    }

    // Which nodes need a label, and which karma tags read better on the reply leading there.
    void Survey() {
        for (const ChapterScript::Node& node : script.Nodes) byId.emplace(node.ID, &node);
        std::unordered_map<std::int32_t, int> references;
        for (std::size_t n = 0; n < script.Nodes.size(); ++n) {
            const ChapterScript::Node& node = script.Nodes[n];
            for (const ChapterScript::Text& text : node.Texts) {
                ++references[text.Next];
                if ((node.IsPlayer || text.Next != Fallthrough(n)) && byId.contains(text.Next)) {
                    labelled.insert(text.Next);
                }
            }
        }
        if (script.Nodes.front().ID != script.StartID && byId.contains(script.StartID)) {
            labelled.insert(script.StartID);
        }
        for (const ChapterScript::Node& node : script.Nodes) {
            if (!node.IsPlayer) {
                continue;
            }
            for (const ChapterScript::Text& reply : node.Texts) {
                const ChapterScript::Node* target = NodeById(reply.Next);
                if (target && target != &node &&
                    NodeKind::ExactTagWord(target->Tag) == TagWord::Karma && !target->IsEnd &&
                    !target->Extra.empty() && references[reply.Next] == 1 &&
                    target->ID != script.StartID) {
                    karmaOnReply.insert(&reply);
                    karmaShown.insert(target->ID);
                }
            }
        }
    }

    static std::string Label(std::int32_t id) { return "n" + std::to_string(id); }

    std::string Target(std::int32_t id) const {
        if (id == NONE && !byId.contains(NONE)) {
            return "none";
        }
        if (labelled.contains(id)) {
            return Label(id);
        }
        return "#" + std::to_string(id);
    }

    std::string Header(const ChapterScript::Node& node) const {
        std::string line = Token(node.NodeType);
        if (IsKeyword(node.NodeType)) {
            line = QuotedAlways(node.NodeType);
        }
        line += " #" + std::to_string(node.ID);
        if (!node.IsPlayer && StringRef(node.Texts.front().Text)) {
            line += " " + node.Texts.front().Text;
        }
        bool extraShown = false;
        if (node.IsEnd) {
            line += " end " + Token(node.Extra);
            extraShown = true;
            if (!node.Tag.empty()) {
                line += " tag " + Token(node.Tag);
            }
        } else if (karmaShown.contains(node.ID)) {
            extraShown = true;
        } else if (!node.Tag.empty()) {
            const TagWord word = NodeKind::ExactTagWord(node.Tag);
            bool written = false;
            for (const TagKeyword& flag : FLAG_TAGS) {
                if (word == flag.tag) {
                    line += std::string(" ") + flag.word;
                    written = true;
                }
            }
            for (const TagKeyword& value : VALUE_TAGS) {
                if (word == value.tag && !node.Extra.empty()) {
                    line += std::string(" ") + value.word + " " + Token(node.Extra);
                    written = extraShown = true;
                }
            }
            if (!written && word == TagWord::Minigame &&
                node.Tag.size() > NodeKind::MINIGAME_PREFIX.size() && !NeedsQuotes(node.Tag)) {
                line += " puzzle " + node.Tag.substr(NodeKind::MINIGAME_PREFIX.size());
                if (!node.Extra.empty()) {
                    line += " " + Token(node.Extra);
                }
                written = extraShown = true;
            }
            if (!written) {
                line += " tag " + Token(node.Tag);
            }
        }
        if (!extraShown && !node.Extra.empty()) {
            line += " extra " + Token(node.Extra);
        }
        return line + "\n";
    }

    static bool IsKeyword(std::string_view word) {
        return word == "chapter" || word == "start" || word == "=" || word.starts_with(">") ||
               word.starts_with("->");
    }

    std::string Languages(std::string_view indent, const std::string& text) const {
        const std::optional<std::int32_t> ref = StringRef(text);
        if (!ref) {
            return std::string(indent) + "text " + QuotedAlways(text) + "\n";
        }
        const StringTable::Entry* entry = table.Find(*ref);
        if (!entry) {
            return "";  // the reference alone: the table lacks it, and compiling keeps it so
        }
        return LanguageLine(indent, "ru", entry->RU) + LanguageLine(indent, "en", entry->EN);
    }

    const ChapterScript& script;
    const StringTable& table;
    std::unordered_map<std::int32_t, const ChapterScript::Node*> byId;
    std::unordered_set<std::int32_t> labelled;
    std::unordered_set<const ChapterScript::Text*> karmaOnReply;
    std::unordered_set<std::int32_t> karmaShown;
};

}  // namespace

std::string ChapterText::Print(const ChapterScript& script, const StringTable& table) {
    return Printer(script, table).Print();
}

}  // namespace game
