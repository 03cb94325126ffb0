#include "story/ChapterTextReader.h"

#include <optional>
#include <set>

#include "story/ChapterTextSyntax.h"

namespace game::chapter_text {

namespace {

std::size_t QuotedLength(std::string_view line, std::size_t begin) {
    std::size_t end = begin;
    Unquote(line, begin, end);
    return end - begin;
}

bool IsHeaderWord(const Tok& tok) {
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

// The keywords after a node's speaker, read into the node.
class HeaderReader {
public:
    HeaderReader(std::string_view headerLine, const std::vector<Tok>& headerTokens,
                 std::size_t headerLineNo, WrittenNode& written, Diagnostics& found)
        : line(headerLine),
          tokens(headerTokens),
          lineNo(headerLineNo),
          node(written),
          diagnostics(found) {}

    void Read() {
        for (i = 1; i < tokens.size(); ++i) {
            const Tok& tok = tokens[i];
            if (tok.quoted) {
                diagnostics.Error({lineNo, tok.column}, "a quoted text here is not a keyword");
            } else if (tok.text.starts_with("#")) {
                ReadId(tok);
            } else if (tok.text.starts_with("^")) {
                ReadStringId(tok);
            } else if (!ReadTagKeyword(tok)) {
                ReadKeyword(tok);
            }
        }
        if (node.extraStampNeedsKeyword) {
            node.extraStampAt = {lineNo, line.size()};
        }
    }

private:
    std::size_t End(std::size_t at) const {
        return tokens[at].column +
               (tokens[at].quoted ? QuotedLength(line, tokens[at].column) : tokens[at].text.size());
    }

    void SetTag(const Tok& at, std::string tag) {
        if (node.tag) {
            diagnostics.Error({lineNo, at.column},
                              "the node already has a tag (\"" + *node.tag + "\")");
        }
        node.tag = std::move(tag);
    }

    void SetExtra(const Tok& at, std::string extra) {
        if (node.extra) {
            diagnostics.Error({lineNo, at.column},
                              "the node already has an extra value (\"" + *node.extra + "\")");
        }
        node.extra = std::move(extra);
    }

    // The token after the keyword at `i`, which `i` moves on to.
    std::optional<std::string> Argument(const char* what) {
        if (i + 1 >= tokens.size()) {
            diagnostics.Error({lineNo, End(i)}, "\"" + tokens[i].text + "\" needs " + what);
            return std::nullopt;
        }
        ++i;
        return tokens[i].text;
    }

    void ReadId(const Tok& tok) {
        const std::optional<std::int32_t> id = ParseInt(std::string_view(tok.text).substr(1));
        if (!id || node.id) {
            diagnostics.Error({lineNo, tok.column}, node.id ? "the node's id is given twice"
                                                            : "expected a node id: #NUMBER");
        } else {
            node.id = id;
            node.text.stampAt = {lineNo, End(i)};
        }
    }

    void ReadStringId(const Tok& tok) {
        const std::optional<std::int32_t> sid = StringRef(tok.text);
        if (!sid || node.text.sid) {
            diagnostics.Error({lineNo, tok.column}, node.text.sid
                                                        ? "the bubble's string is given twice"
                                                        : "expected a string id: ^NUMBER");
        } else {
            node.text.sid = sid;
        }
    }

    bool ReadTagKeyword(const Tok& tok) {
        bool known = false;
        for (const TagKeyword& flag : FLAG_TAGS) {
            if (tok.text == flag.word) {
                SetTag(tok, std::string(NodeKind::Spelling(flag.tag)));
                known = true;
            }
        }
        for (const TagKeyword& value : VALUE_TAGS) {
            if (tok.text == value.word) {
                known = true;
                const char* what = value.tag == TagWord::Wait    ? "its seconds"
                                   : value.tag == TagWord::Music ? "its mood"
                                                                 : "its amount";
                if (const auto arg = Argument(what)) {
                    SetTag(tok, std::string(NodeKind::Spelling(value.tag)));
                    SetExtra(tok, *arg);
                }
            }
        }
        return known;
    }

    void ReadKeyword(const Tok& tok) {
        if (tok.text == "puzzle") {
            ReadPuzzle(tok);
        } else if (tok.text == "end") {
            if (const auto kind = Argument("its kind: end SUCCESS, end FAIL, end KARMA_CHECK "
                                           "or end NEXT_CHAPTER")) {
                if (node.isEnd) {
                    diagnostics.Error({lineNo, tok.column}, "the node already ends the chapter");
                }
                node.isEnd = true;
                SetExtra(tok, *kind);
            }
        } else if (tok.text == "tag") {
            if (const auto tag = Argument("its text")) {
                SetTag(tok, *tag);
            }
        } else if (tok.text == "extra") {
            if (const auto extra = Argument("its text")) {
                SetExtra(tok, *extra);
                node.extraStampAt = {lineNo, End(i - 1)};
                node.extraStampNeedsKeyword = false;
            }
        } else {
            diagnostics.Error({lineNo, tok.column},
                              "unknown keyword \"" + tok.text +
                                  "\"; expected #ID, ^ID, wait, music, karma, puzzle, key-point, "
                                  "do-not-print, karma-check, end, tag or extra");
        }
    }

    void ReadPuzzle(const Tok& tok) {
        const auto kind =
            Argument("its kind (WORD, CODE, SHERLOCK, CHESS, CONSTELLATION, PHOTO or PIC.NAME)");
        if (!kind) {
            return;
        }
        SetTag(tok, std::string(NodeKind::MINIGAME_PREFIX) + *kind);
        node.extraStampAt = {lineNo, End(i)};
        node.extraStampNeedsKeyword = false;
        if (i + 1 < tokens.size() && !IsHeaderWord(tokens[i + 1])) {
            ++i;
            SetExtra(tokens[i], tokens[i].text);
        }
    }

    std::string_view line;
    const std::vector<Tok>& tokens;
    std::size_t lineNo;
    WrittenNode& node;
    Diagnostics& diagnostics;
    std::size_t i = 1;
};

}  // namespace

Reader::Reader(std::string_view sourceText, Diagnostics& found)
    : source(sourceText), diagnostics(found) {}

WrittenChapter Reader::Read() {
    std::size_t begin = 0;
    while (begin <= source.size()) {
        std::size_t end = source.find('\n', begin);
        if (end == std::string_view::npos) {
            end = source.size();
        }
        std::string_view line = source.substr(begin, end - begin);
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
        diagnostics.Error(pendingLabelAt, "the label \"" + pendingLabel + "\" names no node");
    }
    if (!chapter.name) {
        diagnostics.Error({0, 0}, "expected the chapter's name first: chapter \"NAME\"");
    } else if (chapter.nodes.empty()) {
        diagnostics.Error({lineNo, 0}, "the chapter has no nodes");
    }
    return std::move(chapter);
}

bool Reader::Tokenize(std::string_view line, std::size_t from, std::vector<Tok>& tokens) {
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
                diagnostics.Error({lineNo, i},
                                  "a quoted text that does not end, or a bad escape in it");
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

void Reader::ReadLine(std::string_view line) {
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

void Reader::ReadTopLine(std::string_view line) {
    std::vector<Tok> tokens;
    if (!Tokenize(line, 0, tokens)) {
        return;
    }
    const Tok& first = tokens.front();
    if (!first.quoted && first.text == "chapter") {
        ReadName(line, tokens);
        return;
    }
    if (!chapter.name) {
        diagnostics.Error({lineNo, 0}, "expected the chapter's name first: chapter \"NAME\"");
        chapter.name = std::string();
    }
    if (!first.quoted && first.text == "start") {
        ReadStart(line, tokens);
    } else if (!first.quoted && first.text == "=") {
        ReadLabel(line, tokens);
    } else if (!first.quoted && (first.text == ">" || first.text == "->" || first.text == "text" ||
                                 first.text.starts_with("ru:") || first.text.starts_with("en:"))) {
        diagnostics.Error({lineNo, 0}, "indent this line: it belongs to the node above");
    } else {
        ReadHeader(line, tokens);
    }
}

void Reader::ReadName(std::string_view line, const std::vector<Tok>& tokens) {
    if (chapter.name) {
        diagnostics.Error({lineNo, 0}, "the chapter's name is given twice");
    } else if (tokens.size() != 2 || !tokens[1].quoted) {
        diagnostics.Error({lineNo, tokens.size() > 1 ? tokens[1].column : line.size()},
                          "expected the chapter's name in quotes: chapter \"NAME\"");
    }
    chapter.name = tokens.size() > 1 ? tokens[1].text : std::string();
}

void Reader::ReadStart(std::string_view line, const std::vector<Tok>& tokens) {
    if (tokens.size() != 2) {
        diagnostics.Error({lineNo, tokens.size() > 2 ? tokens[2].column : line.size()},
                          "expected where the chapter starts: start LABEL");
    } else if (chapter.start) {
        diagnostics.Error({lineNo, 0}, "the start is given twice");
    } else {
        chapter.start = Located{tokens[1], lineNo};
    }
}

void Reader::ReadLabel(std::string_view line, const std::vector<Tok>& tokens) {
    if (tokens.size() != 2 || !IsLabelName(tokens[1].text) || tokens[1].quoted) {
        diagnostics.Error({lineNo, tokens.size() > 1 ? tokens[1].column : line.size()},
                          "expected a label: = NAME (letters, digits, \"_\", \".\", \"-\"; a "
                          "letter first)");
        return;
    }
    if (!pendingLabel.empty()) {
        diagnostics.Error({lineNo, 0}, "two labels for one node: \"" + pendingLabel + "\" and \"" +
                                           tokens[1].text + "\"");
    }
    if (tokens[1].text == "none") {
        diagnostics.Error({lineNo, tokens[1].column},
                          "\"none\" is the target of no node; pick another label");
    }
    pendingLabel = tokens[1].text;
    pendingLabelAt = {lineNo, tokens[1].column};
}

void Reader::ReadHeader(std::string_view line, const std::vector<Tok>& tokens) {
    WrittenNode node;
    node.at = {lineNo, 0};
    node.speaker = tokens[0].text;
    node.idAt = {lineNo, tokens[0].column +
                             (tokens[0].quoted ? QuotedLength(line, 0) : tokens[0].text.size())};
    node.label = std::move(pendingLabel);
    node.labelAt = pendingLabelAt;
    pendingLabel.clear();
    if (!node.label.empty()) {
        if (const auto it = chapter.labels.find(node.label); it != chapter.labels.end()) {
            diagnostics.Error(pendingLabelAt,
                              "the label \"" + node.label + "\" is defined twice (first at line " +
                                  std::to_string(chapter.nodes[it->second].labelAt.line + 1) + ")");
        } else {
            chapter.labels.emplace(node.label, chapter.nodes.size());
        }
    }
    node.text.at = node.at;
    node.text.stampAt = node.idAt;
    HeaderReader(line, tokens, lineNo, node, diagnostics).Read();
    chapter.nodes.push_back(std::move(node));
    owner = &chapter.nodes.back().text;
}

void Reader::ReadBodyLine(std::string_view line, std::size_t indent) {
    if (chapter.nodes.empty()) {
        diagnostics.Error({lineNo, indent},
                          "an indented line belongs to a node; no node comes before it");
        return;
    }
    const std::string_view rest = line.substr(indent);
    if (rest.starts_with("extra ")) {
        ReadExtraLanguage(line, indent, rest);
        return;
    }
    if (ReadLanguage(line, indent, rest, "ru", *owner) ||
        ReadLanguage(line, indent, rest, "en", *owner)) {
        return;
    }
    std::vector<Tok> tokens;
    if (!Tokenize(line, indent, tokens)) {
        return;
    }
    const Tok& first = tokens.front();
    if (!first.quoted && first.text == "text") {
        ReadPlainText(line, indent, tokens);
    } else if (!first.quoted && first.text == "->") {
        ReadNext(line, indent, tokens);
    } else if (!first.quoted && first.text == ">") {
        ReadReply(line, indent, tokens);
    } else {
        diagnostics.Error({lineNo, indent}, "expected ru:, en:, text, extra, -> or > here");
    }
}

// "ru: TEXT" or "ru \"TEXT\"" (and the same for "en") at `rest`, which starts at `indent`;
// false when the line is not one.
bool Reader::ReadLanguage(std::string_view line, std::size_t indent, std::string_view rest,
                          std::string_view word, WrittenText& text) {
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
            diagnostics.Error({lineNo, from}, "expected the text after \"" + std::string(word) +
                                                  ":\", or the whole text in quotes");
            return true;
        }
    } else {
        return false;
    }
    const bool russian = word.ends_with("ru");
    std::optional<std::string>& slot = russian ? text.ru : text.en;
    if (slot) {
        diagnostics.Error({lineNo, indent}, std::string(russian ? "the Russian" : "the English") +
                                                " text is given twice");
    }
    if (!text.ru && !text.en) {
        text.languagesAt = {lineNo, indent};
    }
    slot = std::move(value);
    return true;
}

void Reader::ReadExtraLanguage(std::string_view line, std::size_t indent, std::string_view rest) {
    WrittenNode& node = chapter.nodes.back();
    rest.remove_prefix(6);
    const std::size_t shifted = indent + 6;
    if (ReadLanguage(line, shifted, rest, "ru", node.extraText) ||
        ReadLanguage(line, shifted, rest, "en", node.extraText)) {
        node.extraLanguages = true;
        node.extraText.at = {lineNo, indent};
        return;
    }
    diagnostics.Error({lineNo, indent}, "expected \"extra ru: TEXT\" or \"extra en: TEXT\"");
}

void Reader::ReadPlainText(std::string_view line, std::size_t indent,
                           const std::vector<Tok>& tokens) {
    if (tokens.size() != 2 || !tokens[1].quoted) {
        diagnostics.Error({lineNo, tokens.size() > 1 ? tokens[1].column : line.size()},
                          "expected a plain text in quotes: text \"...\"");
    } else if (owner->literal) {
        diagnostics.Error({lineNo, indent}, "the plain text is given twice");
    } else {
        owner->literal = tokens[1].text;
        owner->languagesAt = {lineNo, indent};
    }
}

void Reader::ReadNext(std::string_view line, std::size_t indent, const std::vector<Tok>& tokens) {
    WrittenNode& node = chapter.nodes.back();
    if (!node.replies.empty()) {
        diagnostics.Error({lineNo, indent},
                          "a choice leads on through its replies, not with \"->\"");
    } else if (tokens.size() != 2) {
        diagnostics.Error({lineNo, tokens.size() > 2 ? tokens[2].column : line.size()},
                          "expected where the bubble leads: -> LABEL");
    } else if (node.next) {
        diagnostics.Error({lineNo, indent}, "where the bubble leads is given twice");
    } else {
        node.next = tokens[1];
        chapter.nextAt.push_back({lineNo, tokens[1].column});
    }
}

void Reader::ReadReply(std::string_view line, std::size_t indent, const std::vector<Tok>& tokens) {
    WrittenNode& node = chapter.nodes.back();
    if (node.text.sid || node.text.ru || node.text.en || node.text.literal || node.next) {
        diagnostics.Error({lineNo, indent}, "a node is either a bubble or a choice with replies");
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
                diagnostics.Error({lineNo, tok.column}, "expected a string id: ^NUMBER");
            }
        } else if (!tok.quoted && tok.text == "->" && !reply.target) {
            if (i + 1 >= tokens.size()) {
                diagnostics.Error({lineNo, line.size()},
                                  "expected where the reply leads: -> LABEL");
                break;
            }
            reply.target = tokens[++i];
        } else if (!tok.quoted && tok.text == "karma" && !reply.karma) {
            if (i + 1 >= tokens.size()) {
                diagnostics.Error({lineNo, line.size()}, "\"karma\" needs its amount");
                break;
            }
            reply.karma = tokens[++i];
            reply.karma->column = tok.column;
        } else {
            diagnostics.Error({lineNo, tok.column},
                              "expected a reply: > [^ID] -> LABEL [karma AMOUNT]");
            break;
        }
    }
    if (!reply.target) {
        diagnostics.Error({lineNo, indent}, "a reply without a target: expected > -> LABEL");
    }
    node.replies.push_back(std::move(reply));
    owner = &node.replies.back().text;
}

}  // namespace game::chapter_text
