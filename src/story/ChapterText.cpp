#include "story/ChapterText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "story/ContentError.h"
#include "story/JsonText.h"

namespace game {

namespace {

// ---------------------------------------------------------------------------------------------
// Shared pieces

constexpr std::int32_t NONE = -1;
constexpr std::int32_t BLOCK = 1000;
constexpr std::int32_t FIRST_STORY_BLOCK = 10000;

std::optional<std::int32_t> ParseInt(std::string_view text) {
    std::int32_t value = 0;
    if (text.empty()) {
        return std::nullopt;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// "^123": a reference to string 123, written as the game reads it back.
std::optional<std::int32_t> StringRef(std::string_view text) {
    if (text.size() < 2 || text[0] != '^') {
        return std::nullopt;
    }
    const std::optional<std::int32_t> id = ParseInt(text.substr(1));
    if (!id || "^" + std::to_string(*id) != text) {
        return std::nullopt;
    }
    return id;
}

std::string Ref(std::int32_t id) {
    return "^" + std::to_string(id);
}

bool IsLabelName(std::string_view name) {
    if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_')) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-';
    });
}

// Keyword names of the tags, in both directions.
struct TagWord {
    const char* tag;
    const char* word;
};
constexpr TagWord FLAG_TAGS[] = {
    {"KEY_POINT", "key-point"},
    {"DO_NOT_PRINT", "do-not-print"},
    {"KARMA_CHECK", "karma-check"},
};
constexpr TagWord VALUE_TAGS[] = {
    {"WAIT", "wait"},
    {"MUSIC", "music"},
    {"KARMA", "karma"},
};
constexpr const char* PUZZLE_PREFIX = "M.";

// ---------------------------------------------------------------------------------------------
// Printing

bool NeedsQuotes(std::string_view token) {
    if (token.empty() || token[0] == '"' || token[0] == '#' || token.starts_with("//")) {
        return true;
    }
    return std::any_of(token.begin(), token.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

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
                if (target && target != &node && target->Tag == "KARMA" && !target->IsEnd &&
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
            bool written = false;
            for (const TagWord& flag : FLAG_TAGS) {
                if (node.Tag == flag.tag) {
                    line += std::string(" ") + flag.word;
                    written = true;
                }
            }
            for (const TagWord& value : VALUE_TAGS) {
                if (node.Tag == value.tag && !node.Extra.empty()) {
                    line += std::string(" ") + value.word + " " + Token(node.Extra);
                    written = extraShown = true;
                }
            }
            if (!written && node.Tag.starts_with(PUZZLE_PREFIX) &&
                node.Tag.size() > std::string_view(PUZZLE_PREFIX).size() &&
                !NeedsQuotes(node.Tag)) {
                line += " puzzle " + node.Tag.substr(std::string_view(PUZZLE_PREFIX).size());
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

// ---------------------------------------------------------------------------------------------
// Reading

struct Tok {
    std::string text;    // unquoted
    std::size_t column;  // byte offset in the line
    bool quoted = false;
};

struct Place {
    std::size_t line = 0;  // 0-based
    std::size_t column = 0;
};

// A text of the chapter as written: a string id, a literal, or languages.
struct WrittenText {
    Place at;
    std::optional<std::int32_t> sid;
    Place stampAt;  // where " ^ID" goes when the compiler gives one
    std::string stampPrefix = " ";
    std::optional<std::string> literal;
    std::optional<std::string> ru, en;
    Place languagesAt;
};

struct Reply {
    WrittenText text;
    std::optional<Tok> target;
    std::optional<Tok> karma;
};

struct WrittenNode {
    Place at;
    std::string speaker;
    std::optional<std::int32_t> id;
    Place idAt;  // where " #ID" goes
    std::optional<std::string> tag;
    std::optional<std::string> extra;
    Place extraStampAt;
    bool extraStampNeedsKeyword = true;
    bool isEnd = false;
    WrittenText text;  // a bubble's text
    std::optional<Tok> next;
    std::vector<Reply> replies;
    WrittenText extraText;  // the languages of a string extra
    bool extraLanguages = false;
    std::string label;
    Place labelAt;
};

class Compiler {
public:
    Compiler(std::string_view sourceText, std::string_view sourceName, const ChapterScript* before,
             const StringTable& strings)
        : source(sourceText), file(sourceName), previous(before), table(strings) {}

    ChapterText::Result Run() {
        Read();
        if (!result.HasErrors()) {
            Build();
        }
        if (result.HasErrors()) {
            result.script = {};
            result.strings.clear();
            result.stamps.clear();
        }
        return std::move(result);
    }

private:
    // ---- diagnostics
    void Error(Place at, std::string message) {
        result.issues.push_back(
            {file, static_cast<int>(at.line + 1), Column(at), true, std::move(message)});
    }
    void Warning(Place at, std::string message) {
        result.issues.push_back(
            {file, static_cast<int>(at.line + 1), Column(at), false, std::move(message)});
    }
    // Columns count characters, as an editor does, not the bytes of their UTF-8.
    int Column(Place at) const {
        if (at.line >= lineStarts.size()) {
            return static_cast<int>(at.column + 1);
        }
        const std::string_view before = source.substr(lineStarts[at.line], at.column);
        int characters = 0;
        for (const char c : before) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return characters + 1;
    }

    // ---- lines and tokens
    bool Tokenize(std::string_view line, std::size_t from, std::vector<Tok>& tokens) {
        std::size_t i = from;
        while (i < line.size()) {
            if (line[i] == ' ' || line[i] == '\t') {
                ++i;
                continue;
            }
            Tok tok;
            tok.column = i;
            if (line[i] == '"') {
                std::size_t end = i;
                std::optional<std::string> text = Unquote(line, i, end);
                if (!text) {
                    Error({lineNo, i}, "a quoted text that does not end, or a bad escape in it");
                    return false;
                }
                tok.text = std::move(*text);
                tok.quoted = true;
                i = end;
            } else {
                const std::size_t first = i;
                while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
                tok.text = std::string(line.substr(first, i - first));
            }
            tokens.push_back(std::move(tok));
        }
        return true;
    }

    // A JSON-style quoted text starting at `begin`; `end` is set past its closing quote.
    static std::optional<std::string> Unquote(std::string_view line, std::size_t begin,
                                              std::size_t& end) {
        std::string out;
        for (std::size_t i = begin + 1; i < line.size(); ++i) {
            const char c = line[i];
            if (c == '"') {
                end = i + 1;
                return out;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (++i >= line.size()) {
                return std::nullopt;
            }
            switch (line[i]) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    if (i + 4 >= line.size()) {
                        return std::nullopt;
                    }
                    unsigned code = 0;
                    const auto [p, error] =
                        std::from_chars(line.data() + i + 1, line.data() + i + 5, code, 16);
                    if (error != std::errc() || p != line.data() + i + 5 || code >= 0x80) {
                        return std::nullopt;  // only control characters are written escaped
                    }
                    out += static_cast<char>(code);
                    i += 4;
                    break;
                }
                default:
                    return std::nullopt;
            }
        }
        return std::nullopt;
    }

    void Read() {
        std::size_t begin = 0;
        while (begin <= source.size()) {
            std::size_t end = source.find('\n', begin);
            if (end == std::string_view::npos) {
                end = source.size();
            }
            std::string_view line = source.substr(begin, end - begin);
            lineStarts.push_back(begin);
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
            ReadLine(line);
            ++lineNo;
            if (end == source.size()) {
                break;
            }
            begin = end + 1;
        }
        if (!pendingLabel.empty()) {
            Error(pendingLabelAt, "the label \"" + pendingLabel + "\" names no node");
        }
        if (!name) {
            Error({0, 0}, "expected the chapter's name first: chapter \"NAME\"");
        } else if (nodes.empty()) {
            Error({lineNo, 0}, "the chapter has no nodes");
        }
    }

    void ReadLine(std::string_view line) {
        std::size_t indent = 0;
        while (indent < line.size() && (line[indent] == ' ' || line[indent] == '\t')) ++indent;
        if (indent == line.size() || line.substr(indent).starts_with("//")) {
            return;
        }
        if (indent > 0) {
            ReadBodyLine(line, indent);
        } else {
            ReadTopLine(line);
        }
    }

    void ReadTopLine(std::string_view line) {
        std::vector<Tok> tokens;
        if (!Tokenize(line, 0, tokens)) {
            return;
        }
        const Tok& first = tokens.front();
        if (!first.quoted && first.text == "chapter") {
            if (name) {
                Error({lineNo, 0}, "the chapter's name is given twice");
            } else if (tokens.size() != 2 || !tokens[1].quoted) {
                Error({lineNo, tokens.size() > 1 ? tokens[1].column : line.size()},
                      "expected the chapter's name in quotes: chapter \"NAME\"");
            }
            name = tokens.size() > 1 ? tokens[1].text : std::string();
            return;
        }
        if (!name) {
            Error({lineNo, 0}, "expected the chapter's name first: chapter \"NAME\"");
            name = std::string();
        }
        if (!first.quoted && first.text == "start") {
            if (tokens.size() != 2) {
                Error({lineNo, tokens.size() > 2 ? tokens[2].column : line.size()},
                      "expected where the chapter starts: start LABEL");
            } else if (start) {
                Error({lineNo, 0}, "the start is given twice");
            } else {
                start = Located{tokens[1], lineNo};
            }
            return;
        }
        if (!first.quoted && first.text == "=") {
            if (tokens.size() != 2 || !IsLabelName(tokens[1].text) || tokens[1].quoted) {
                Error({lineNo, tokens.size() > 1 ? tokens[1].column : line.size()},
                      "expected a label: = NAME (letters, digits, \"_\", \".\", \"-\"; a letter "
                      "first)");
                return;
            }
            if (!pendingLabel.empty()) {
                Error({lineNo, 0}, "two labels for one node: \"" + pendingLabel + "\" and \"" +
                                       tokens[1].text + "\"");
            }
            if (tokens[1].text == "none") {
                Error({lineNo, tokens[1].column},
                      "\"none\" is the target of no node; pick another label");
            }
            pendingLabel = tokens[1].text;
            pendingLabelAt = {lineNo, tokens[1].column};
            return;
        }
        if (!first.quoted && (first.text == ">" || first.text == "->" || first.text == "text" ||
                              first.text.starts_with("ru:") || first.text.starts_with("en:"))) {
            Error({lineNo, 0}, "indent this line: it belongs to the node above");
            return;
        }
        ReadHeader(line, tokens);
    }

    void ReadHeader(std::string_view line, const std::vector<Tok>& tokens) {
        WrittenNode node;
        node.at = {lineNo, 0};
        node.speaker = tokens[0].text;
        node.idAt = {lineNo, tokens[0].column + (tokens[0].quoted ? QuotedLength(line, 0)
                                                                  : tokens[0].text.size())};
        node.label = std::move(pendingLabel);
        node.labelAt = pendingLabelAt;
        pendingLabel.clear();
        if (!node.label.empty()) {
            if (const auto it = labels.find(node.label); it != labels.end()) {
                Error(pendingLabelAt, "the label \"" + node.label +
                                          "\" is defined twice (first at line " +
                                          std::to_string(nodes[it->second].labelAt.line + 1) + ")");
            } else {
                labels.emplace(node.label, nodes.size());
            }
        }
        node.text.at = node.at;
        node.text.stampAt = node.idAt;
        auto end = [&](std::size_t i) {
            return tokens[i].column + (tokens[i].quoted ? QuotedLength(line, tokens[i].column)
                                                        : tokens[i].text.size());
        };
        std::size_t lastEnd = node.idAt.column;
        auto setTag = [&](const Tok& at, std::string tag) {
            if (node.tag) {
                Error({lineNo, at.column}, "the node already has a tag (\"" + *node.tag + "\")");
            }
            node.tag = std::move(tag);
        };
        auto setExtra = [&](const Tok& at, std::string extra) {
            if (node.extra) {
                Error({lineNo, at.column},
                      "the node already has an extra value (\"" + *node.extra + "\")");
            }
            node.extra = std::move(extra);
        };
        for (std::size_t i = 1; i < tokens.size(); ++i) {
            const Tok& tok = tokens[i];
            auto argument = [&](const char* what) -> std::optional<std::string> {
                if (i + 1 >= tokens.size()) {
                    Error({lineNo, end(i)}, "\"" + tok.text + "\" needs " + what);
                    return std::nullopt;
                }
                ++i;
                return tokens[i].text;
            };
            if (tok.quoted) {
                Error({lineNo, tok.column}, "a quoted text here is not a keyword");
                continue;
            }
            if (tok.text.starts_with("#")) {
                const std::optional<std::int32_t> id =
                    ParseInt(std::string_view(tok.text).substr(1));
                if (!id || node.id) {
                    Error({lineNo, tok.column},
                          node.id ? "the node's id is given twice" : "expected a node id: #NUMBER");
                } else {
                    node.id = id;
                    lastEnd = end(i);
                    node.text.stampAt = {lineNo, lastEnd};
                }
                continue;
            }
            if (tok.text.starts_with("^")) {
                const std::optional<std::int32_t> sid = StringRef(tok.text);
                if (!sid || node.text.sid) {
                    Error({lineNo, tok.column}, node.text.sid ? "the bubble's string is given twice"
                                                              : "expected a string id: ^NUMBER");
                } else {
                    node.text.sid = sid;
                }
                continue;
            }
            bool known = false;
            for (const TagWord& flag : FLAG_TAGS) {
                if (tok.text == flag.word) {
                    setTag(tok, flag.tag);
                    known = true;
                }
            }
            for (const TagWord& value : VALUE_TAGS) {
                if (tok.text == value.word) {
                    known = true;
                    const char* what = value.tag == std::string_view("WAIT")    ? "its seconds"
                                       : value.tag == std::string_view("MUSIC") ? "its mood"
                                                                                : "its amount";
                    if (const auto arg = argument(what)) {
                        setTag(tok, value.tag);
                        setExtra(tok, *arg);
                    }
                }
            }
            if (known) {
                continue;
            }
            if (tok.text == "puzzle") {
                if (const auto kind = argument("its kind (WORD, CODE, SHERLOCK, CHESS, "
                                               "CONSTELLATION, PHOTO or PIC.NAME)")) {
                    setTag(tok, PUZZLE_PREFIX + *kind);
                    node.extraStampAt = {lineNo, end(i)};
                    node.extraStampNeedsKeyword = false;
                    if (i + 1 < tokens.size() && !IsHeaderWord(tokens[i + 1])) {
                        ++i;
                        setExtra(tokens[i], tokens[i].text);
                    }
                }
            } else if (tok.text == "end") {
                if (const auto kind = argument("its kind: end SUCCESS, end FAIL, end KARMA_CHECK "
                                               "or end NEXT_CHAPTER")) {
                    if (node.isEnd) {
                        Error({lineNo, tok.column}, "the node already ends the chapter");
                    }
                    node.isEnd = true;
                    setExtra(tok, *kind);
                }
            } else if (tok.text == "tag") {
                if (const auto tag = argument("its text")) {
                    setTag(tok, *tag);
                }
            } else if (tok.text == "extra") {
                if (const auto extra = argument("its text")) {
                    setExtra(tok, *extra);
                    node.extraStampAt = {lineNo, end(i - 1)};
                    node.extraStampNeedsKeyword = false;
                }
            } else {
                Error({lineNo, tok.column},
                      "unknown keyword \"" + tok.text +
                          "\"; expected #ID, ^ID, wait, music, karma, puzzle, key-point, "
                          "do-not-print, karma-check, end, tag or extra");
            }
        }
        if (node.extraStampNeedsKeyword) {
            node.extraStampAt = {lineNo, line.size()};
        }
        nodes.push_back(std::move(node));
        owner = &nodes.back().text;
    }

    static bool IsHeaderWord(const Tok& tok) {
        if (tok.quoted) {
            return false;
        }
        if (tok.text.starts_with("#")) {
            return true;
        }
        static const std::set<std::string, std::less<>> words = {
            "key-point", "do-not-print", "karma-check", "wait", "music",
            "karma",     "puzzle",       "end",         "tag",  "extra"};
        return words.contains(tok.text);
    }

    static std::size_t QuotedLength(std::string_view line, std::size_t begin) {
        std::size_t end = begin;
        Unquote(line, begin, end);
        return end - begin;
    }

    void ReadBodyLine(std::string_view line, std::size_t indent) {
        if (nodes.empty()) {
            Error({lineNo, indent}, "an indented line belongs to a node; no node comes before it");
            return;
        }
        WrittenNode& node = nodes.back();
        std::string_view rest = line.substr(indent);
        auto languageLine = [&](std::string_view word, WrittenText& text) -> bool {
            if (!rest.starts_with(word)) {
                return false;
            }
            const std::size_t after = indent + word.size();
            std::optional<std::string> value;
            if (after < line.size() && line[after] == ':') {
                std::size_t from = after + 1;
                if (from < line.size() && line[from] == ' ') {
                    ++from;
                }
                value = std::string(line.substr(from));
            } else if (after < line.size() && line[after] == ' ') {
                std::size_t from = after;
                while (from < line.size() && line[from] == ' ') ++from;
                std::size_t end = from;
                if (from < line.size() && line[from] == '"') {
                    value = Unquote(line, from, end);
                }
                if (!value || line.substr(end).find_first_not_of(" \t") != std::string_view::npos) {
                    Error({lineNo, from}, "expected the text after \"" + std::string(word) +
                                              ":\", or the whole text in quotes");
                    return true;
                }
            } else {
                return false;
            }
            const bool russian = word.ends_with("ru");
            std::optional<std::string>& slot = russian ? text.ru : text.en;
            if (slot) {
                Error({lineNo, indent}, std::string(russian ? "the Russian" : "the English") +
                                            " text is given twice");
            }
            if (!text.ru && !text.en) {
                text.languagesAt = {lineNo, indent};
            }
            slot = std::move(value);
            return true;
        };
        if (rest.starts_with("extra ")) {
            rest.remove_prefix(6);
            const std::size_t shifted = indent + 6;
            const std::size_t oldIndent = indent;
            indent = shifted;
            if (languageLine("ru", node.extraText) || languageLine("en", node.extraText)) {
                node.extraLanguages = true;
                node.extraText.at = {lineNo, oldIndent};
                return;
            }
            Error({lineNo, oldIndent}, "expected \"extra ru: TEXT\" or \"extra en: TEXT\"");
            return;
        }
        if (languageLine("ru", *owner) || languageLine("en", *owner)) {
            return;
        }
        std::vector<Tok> tokens;
        if (!Tokenize(line, indent, tokens)) {
            return;
        }
        const Tok& first = tokens.front();
        if (!first.quoted && first.text == "text") {
            if (tokens.size() != 2 || !tokens[1].quoted) {
                Error({lineNo, tokens.size() > 1 ? tokens[1].column : line.size()},
                      "expected a plain text in quotes: text \"...\"");
            } else if (owner->literal) {
                Error({lineNo, indent}, "the plain text is given twice");
            } else {
                owner->literal = tokens[1].text;
                owner->languagesAt = {lineNo, indent};
            }
            return;
        }
        if (!first.quoted && first.text == "->") {
            if (!node.replies.empty()) {
                Error({lineNo, indent}, "a choice leads on through its replies, not with \"->\"");
            } else if (tokens.size() != 2) {
                Error({lineNo, tokens.size() > 2 ? tokens[2].column : line.size()},
                      "expected where the bubble leads: -> LABEL");
            } else if (node.next) {
                Error({lineNo, indent}, "where the bubble leads is given twice");
            } else {
                node.next = tokens[1];
                node.next->column = tokens[1].column;
                nextAt.push_back({lineNo, tokens[1].column});
            }
            return;
        }
        if (!first.quoted && first.text == ">") {
            if (node.text.sid || node.text.ru || node.text.en || node.text.literal || node.next) {
                Error({lineNo, indent}, "a node is either a bubble or a choice with replies");
                return;
            }
            Reply reply;
            reply.text.at = {lineNo, indent};
            reply.text.stampAt = {lineNo, indent + 1};
            for (std::size_t i = 1; i < tokens.size(); ++i) {
                const Tok& tok = tokens[i];
                if (!tok.quoted && tok.text.starts_with("^") && !reply.text.sid && !reply.target) {
                    reply.text.sid = StringRef(tok.text);
                    if (!reply.text.sid) {
                        Error({lineNo, tok.column}, "expected a string id: ^NUMBER");
                    }
                } else if (!tok.quoted && tok.text == "->" && !reply.target) {
                    if (i + 1 >= tokens.size()) {
                        Error({lineNo, line.size()}, "expected where the reply leads: -> LABEL");
                        break;
                    }
                    reply.target = tokens[++i];
                } else if (!tok.quoted && tok.text == "karma" && !reply.karma) {
                    if (i + 1 >= tokens.size()) {
                        Error({lineNo, line.size()}, "\"karma\" needs its amount");
                        break;
                    }
                    reply.karma = tokens[++i];
                    reply.karma->column = tok.column;
                } else {
                    Error({lineNo, tok.column},
                          "expected a reply: > [^ID] -> LABEL [karma AMOUNT]");
                    break;
                }
            }
            if (!reply.target) {
                Error({lineNo, indent}, "a reply without a target: expected > -> LABEL");
            }
            node.replies.push_back(std::move(reply));
            owner = &node.replies.back().text;
            return;
        }
        Error({lineNo, indent}, "expected ru:, en:, text, extra, -> or > here");
    }

    // ---- building the script

    struct Located {
        Tok tok;
        std::size_t line;
    };

    std::optional<std::int32_t> Resolve(const Tok& target, Place at) {
        if (!target.quoted && target.text == "none") {
            return NONE;
        }
        if (!target.quoted && target.text.starts_with("#")) {
            if (const auto id = ParseInt(std::string_view(target.text).substr(1))) {
                return id;
            }
            Error(at, "expected a node id: #NUMBER");
            return std::nullopt;
        }
        const auto it = labels.find(target.text);
        if (it == labels.end()) {
            std::string message = "no label \"" + target.text + "\"";
            if (const std::string near = Nearest(target.text); !near.empty()) {
                message += " (did you mean \"" + near + "\"?)";
            }
            Error(at, message);
            return std::nullopt;
        }
        return *nodes[it->second].id;
    }

    std::string Nearest(const std::string& word) const {
        std::string best;
        std::size_t bestDistance = 3;
        for (const auto& [label, index] : labels) {
            (void)index;
            std::vector<std::size_t> row(label.size() + 1);
            for (std::size_t j = 0; j <= label.size(); ++j) row[j] = j;
            for (std::size_t i = 1; i <= word.size(); ++i) {
                std::size_t diagonal = row[0];
                row[0] = i;
                for (std::size_t j = 1; j <= label.size(); ++j) {
                    const std::size_t up = row[j];
                    row[j] = std::min({row[j] + 1, row[j - 1] + 1,
                                       diagonal + (word[i - 1] == label[j - 1] ? 0 : 1)});
                    diagonal = up;
                }
            }
            if (row[label.size()] < bestDistance) {
                bestDistance = row[label.size()];
                best = label;
            }
        }
        return best;
    }

    void Build() {
        // Node ids: those written are kept; the others follow the highest id the chapter has
        // ever had, so that an old save never finds a new node under an old id.
        std::map<std::int32_t, std::size_t> written;
        std::int32_t highest = 0;
        if (previous) {
            for (const ChapterScript::Node& node : previous->Nodes)
                highest = std::max(highest, node.ID);
        }
        for (std::size_t n = 0; n < nodes.size(); ++n) {
            if (!nodes[n].id) {
                continue;
            }
            if (const auto [it, fresh] = written.emplace(*nodes[n].id, n); !fresh) {
                Error(nodes[n].at, "node #" + std::to_string(*nodes[n].id) +
                                       " is defined twice (first at line " +
                                       std::to_string(nodes[it->second].at.line + 1) + ")");
            }
            highest = std::max(highest, *nodes[n].id);
        }
        for (WrittenNode& node : nodes) {
            if (!node.id) {
                node.id = ++highest;
                result.stamps.push_back(
                    {node.idAt.line, node.idAt.column, " #" + std::to_string(*node.id)});
            }
        }
        PlanStringIds();

        ChapterScript& script = result.script;
        script.Name = *name;
        script.StartID = *nodes.front().id;
        if (start) {
            if (const auto id = Resolve(start->tok, {start->line, start->tok.column})) {
                script.StartID = *id;
            }
        }
        // Karma written on a reply belongs to the node the reply leads to.
        std::unordered_map<std::size_t, const Reply*> karmaFrom;
        for (const WrittenNode& node : nodes) {
            for (const Reply& reply : node.replies) {
                if (!reply.karma || !reply.target) {
                    continue;
                }
                const auto it = labels.find(reply.target->text);
                if (reply.target->quoted || it == labels.end()) {
                    Error({reply.text.at.line, reply.karma->column},
                          "karma on a reply needs a labelled node of this chapter to sit on");
                    continue;
                }
                WrittenNode& target = nodes[it->second];
                if (target.tag || target.isEnd || karmaFrom.contains(it->second)) {
                    Error({reply.text.at.line, reply.karma->column},
                          "the node \"" + target.label +
                              "\" already has a tag; give the karma there");
                    continue;
                }
                karmaFrom.emplace(it->second, &reply);
            }
        }
        std::size_t nextIndex = 0;
        for (std::size_t n = 0; n < nodes.size(); ++n) {
            const WrittenNode& node = nodes[n];
            ChapterScript::Node out;
            out.ID = *node.id;
            out.NodeType = node.speaker;
            out.Tag = node.tag.value_or("");
            out.Extra = node.extra.value_or("");
            if (const auto it = karmaFrom.find(n); it != karmaFrom.end()) {
                out.Tag = "KARMA";
                out.Extra = it->second->karma->text;
            }
            out.IsEnd = node.isEnd;
            out.IsPlayer = !node.replies.empty();
            if (node.extraLanguages) {
                out.Extra = Ref(*node.extraText.sid);
            }
            if (out.IsPlayer) {
                for (const Reply& reply : node.replies) {
                    ChapterScript::Text text;
                    text.Text = TextOf(reply.text, "a reply");
                    if (reply.target) {
                        if (const auto id = Resolve(*reply.target,
                                                    {reply.text.at.line, reply.target->column})) {
                            text.Next = *id;
                        }
                    }
                    out.Texts.push_back(std::move(text));
                }
            } else {
                ChapterScript::Text text;
                text.Text = TextOf(node.text, "a bubble");
                if (node.next) {
                    if (const auto id = Resolve(*node.next, nextAt[nextIndex])) {
                        text.Next = *id;
                    }
                    ++nextIndex;
                } else if (!node.isEnd && n + 1 < nodes.size()) {
                    text.Next = *nodes[n + 1].id;
                }
                out.Texts.push_back(std::move(text));
            }
            script.Nodes.push_back(std::move(out));
        }
    }

    std::unordered_map<std::int32_t, const ChapterScript::Node*> PreviousById() const {
        std::unordered_map<std::int32_t, const ChapterScript::Node*> byId;
        if (previous) {
            for (const ChapterScript::Node& node : previous->Nodes) byId.emplace(node.ID, &node);
        }
        return byId;
    }

    // The stored text of a written text, its string id given out already.
    std::string TextOf(const WrittenText& text, const char* what) {
        if (text.literal) {
            if (text.ru || text.en || text.sid) {
                Error(text.languagesAt,
                      std::string(what) + " has a plain text and a string; give one of them");
            }
            return *text.literal;
        }
        if (!text.sid) {
            Error(text.at, std::string(what) + " needs its text: ru: and en: lines");
            return "";
        }
        return Ref(*text.sid);
    }

    // Every text written with languages and without an id takes the id its node's text had
    // before, or a free one in the chapter's block of the table.
    void PlanStringIds() {
        const auto before = PreviousById();
        std::vector<WrittenText*> texts;
        std::vector<std::string> previousText;  // what the same place held before
        for (WrittenNode& node : nodes) {
            const ChapterScript::Node* old =
                before.contains(*node.id) ? before.at(*node.id) : nullptr;
            auto was = [&](std::size_t slot) -> std::string {
                if (!old || slot >= old->Texts.size()) {
                    return "";
                }
                return old->Texts[slot].Text;
            };
            if (node.replies.empty()) {
                texts.push_back(&node.text);
                previousText.push_back(old && !old->IsPlayer ? was(0) : "");
            }
            for (std::size_t r = 0; r < node.replies.size(); ++r) {
                texts.push_back(&node.replies[r].text);
                previousText.push_back(old && old->IsPlayer ? was(r) : "");
            }
            if (node.extraLanguages) {
                if (node.extra) {
                    if (const auto sid = StringRef(*node.extra)) {
                        node.extraText.sid = sid;
                    } else {
                        Error(node.extraText.at, "the extra value \"" + *node.extra +
                                                     "\" is a plain text; write it as ^ID to give "
                                                     "it languages");
                    }
                }
                node.extraText.stampAt = node.extraStampAt;
                node.extraText.stampPrefix = node.extraStampNeedsKeyword ? " extra " : " ";
                texts.push_back(&node.extraText);
                previousText.push_back(old ? old->Extra : "");
            } else if (node.extra && StringRef(*node.extra)) {
                claimed.insert(*StringRef(*node.extra));
            }
        }
        std::map<std::int32_t, Place> given;
        for (WrittenText* text : texts) {
            if (!text->sid) {
                continue;
            }
            claimed.insert(*text->sid);
            if (!text->ru && !text->en) {
                if (!table.Contains(*text->sid)) {
                    Warning(text->at, "string " + Ref(*text->sid) + " is not in the table");
                }
                continue;
            }
            if (const auto [it, fresh] = given.emplace(*text->sid, text->languagesAt); !fresh) {
                Error(text->languagesAt, "string " + Ref(*text->sid) +
                                             " is given its texts twice (first at line " +
                                             std::to_string(it->second.line + 1) + ")");
            }
        }
        // Reuse first, so that a fresh id never takes one that an unchanged place still holds.
        std::vector<std::size_t> fresh;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            WrittenText& text = *texts[i];
            if (text.sid || text.literal || (!text.ru && !text.en)) {
                continue;
            }
            if (const auto old = StringRef(previousText[i]); old && !claimed.contains(*old)) {
                text.sid = old;
                claimed.insert(*old);
                Stamp(text);
            } else {
                fresh.push_back(i);
            }
        }
        if (!fresh.empty()) {
            const std::optional<std::int32_t> block = Block();
            std::int32_t candidate = block.value_or(0);
            for (std::size_t i : fresh) {
                WrittenText& text = *texts[i];
                while (candidate < *block + BLOCK &&
                       (table.Contains(candidate) || claimed.contains(candidate))) {
                    ++candidate;
                }
                if (candidate >= *block + BLOCK) {
                    Error(text.languagesAt, "the chapter's block of string ids (" +
                                                std::to_string(*block) + "–" +
                                                std::to_string(*block + BLOCK - 1) + ") is full");
                    return;
                }
                text.sid = candidate;
                claimed.insert(candidate);
                ++result.newStrings;
                Stamp(text);
            }
        }
        for (WrittenText* text : texts) {
            if (!text->sid || (!text->ru && !text->en)) {
                continue;
            }
            const StringTable::Entry* old = table.Find(*text->sid);
            StringTable::Entry entry{*text->sid, text->ru.value_or(old ? old->RU : ""),
                                     text->en.value_or(old ? old->EN : "")};
            if (!text->ru || !text->en) {
                Warning(text->languagesAt, std::string("string ") + Ref(*text->sid) + " has no " +
                                               (text->ru ? "English" : "Russian") + " text" +
                                               (old ? "; the table's is kept" : ""));
            }
            result.strings.push_back(std::move(entry));
        }
    }

    void Stamp(const WrittenText& text) {
        result.stamps.push_back(
            {text.stampAt.line, text.stampAt.column, text.stampPrefix + Ref(*text.sid)});
    }

    // The thousand ids of the chapter: the block of the ids it uses, or the first unused one.
    std::optional<std::int32_t> Block() const {
        std::optional<std::int32_t> lowest;
        for (std::int32_t id : claimed) {
            if (id >= FIRST_STORY_BLOCK && (!lowest || id < *lowest)) {
                lowest = id;
            }
        }
        if (previous) {
            for (const ChapterScript::Node& node : previous->Nodes) {
                for (const ChapterScript::Text& text : node.Texts) {
                    if (const auto id = StringRef(text.Text);
                        id && *id >= FIRST_STORY_BLOCK && (!lowest || *id < *lowest)) {
                        lowest = id;
                    }
                }
            }
        }
        if (lowest) {
            return *lowest / BLOCK * BLOCK;
        }
        std::set<std::int32_t> used;
        for (const StringTable::Entry& entry : table.Entries()) {
            if (entry.ID >= FIRST_STORY_BLOCK) {
                used.insert(entry.ID / BLOCK);
            }
        }
        std::int32_t block = FIRST_STORY_BLOCK / BLOCK;
        while (used.contains(block)) ++block;
        return block * BLOCK;
    }

    std::string_view source;
    std::string file;
    const ChapterScript* previous;
    const StringTable& table;
    ChapterText::Result result;

    std::size_t lineNo = 0;
    std::vector<std::size_t> lineStarts;
    std::optional<std::string> name;
    std::optional<Located> start;
    std::string pendingLabel;
    Place pendingLabelAt;
    std::vector<WrittenNode> nodes;
    std::unordered_map<std::string, std::size_t> labels;
    WrittenText* owner = nullptr;
    std::vector<Place> nextAt;
    std::set<std::int32_t> claimed;
};

}  // namespace

std::string ChapterText::Issue::Format() const {
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
           (error ? "error: " : "warning: ") + message;
}

bool ChapterText::Result::HasErrors() const {
    return std::any_of(issues.begin(), issues.end(),
                       [](const Issue& issue) { return issue.error; });
}

std::string ChapterText::Print(const ChapterScript& script, const StringTable& table) {
    return Printer(script, table).Print();
}

ChapterText::Result ChapterText::Compile(std::string_view text, std::string_view fileName,
                                         const ChapterScript* previous, const StringTable& table) {
    return Compiler(text, fileName, previous, table).Run();
}

void ChapterText::Apply(const Result& result, StringTable& table) {
    for (const StringTable::Entry& entry : result.strings) table.Set(entry.ID, entry.RU, entry.EN);
}

std::string ChapterText::Stamped(std::string_view text, const std::vector<Stamp>& stamps) {
    // From the end backwards, so that earlier places do not move; stamps at one place keep
    // their order.
    std::vector<Stamp> sorted(stamps.rbegin(), stamps.rend());
    std::stable_sort(sorted.begin(), sorted.end(), [](const Stamp& a, const Stamp& b) {
        return a.line != b.line ? a.line > b.line : a.column > b.column;
    });
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(begin));
            break;
        }
        lines.emplace_back(text.substr(begin, end + 1 - begin));
        begin = end + 1;
    }
    for (const Stamp& stamp : sorted) {
        if (stamp.line >= lines.size()) {
            continue;
        }
        std::string& line = lines[stamp.line];
        std::size_t body = line.size();
        while (body > 0 && (line[body - 1] == '\n' || line[body - 1] == '\r')) --body;
        line.insert(std::min(stamp.column, body), stamp.text);
    }
    std::string out;
    for (const std::string& line : lines) out += line;
    return out;
}

}  // namespace game
