#include "StringsPo.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <regex>

#include "story/StringTable.h"

namespace tools {

namespace {

void AppendPoString(std::string& out, std::string_view keyword, std::string_view text) {
    out += keyword;
    out += " \"";
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    out += "\"\n";
}

// The text of a quoted PO string starting at `from` ("..."), or nothing.
std::optional<std::string> PoString(std::string_view line, std::size_t from) {
    while (from < line.size() && (line[from] == ' ' || line[from] == '\t')) ++from;
    if (from >= line.size() || line[from] != '"') {
        return std::nullopt;
    }
    std::string out;
    std::size_t i = from + 1;
    for (; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] != '\\') {
            out += line[i];
            continue;
        }
        if (++i >= line.size()) {
            return std::nullopt;
        }
        switch (line[i]) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            default:
                return std::nullopt;
        }
    }
    if (i >= line.size() ||
        line.substr(i + 1).find_first_not_of(" \t\r") != std::string_view::npos) {
        return std::nullopt;
    }
    return out;
}

std::vector<std::string> Matches(std::string_view text, const std::regex& pattern) {
    std::vector<std::string> found;
    const std::string copy(text);
    for (auto it = std::sregex_iterator(copy.begin(), copy.end(), pattern);
         it != std::sregex_iterator(); ++it) {
        found.push_back(it->str());
    }
    return found;
}

std::size_t Breaks(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = text.find("<br>"); at != std::string_view::npos;
         at = text.find("<br>", at + 4)) {
        ++count;
    }
    return count;
}

std::string List(const std::vector<std::string>& items) {
    if (items.empty()) {
        return "none";
    }
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : " ") + item;
    return out;
}

}  // namespace

std::string StringsPo::Export(const game::StringTable& table, const Uses& uses) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M+0000", &utc);
    std::string out =
        "# The game's texts: the Russian source and its English translation.\n"
        "msgid \"\"\n"
        "msgstr \"\"\n"
        "\"Project-Id-Version: chatquest\\n\"\n"
        "\"PO-Revision-Date: " +
        std::string(date) +
        "\\n\"\n"
        "\"Last-Translator: the story's translators\\n\"\n"
        "\"Language-Team: English\\n\"\n"
        "\"Language: en\\n\"\n"
        "\"MIME-Version: 1.0\\n\"\n"
        "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        "\"Content-Transfer-Encoding: 8bit\\n\"\n"
        "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n";
    for (const game::StringTable::Entry& entry : table.Entries()) {
        if (entry.RU.empty()) {
            continue;  // an empty source is the catalogue's header in gettext; nothing to translate
        }
        out += '\n';
        const auto it = uses.find(entry.ID);
        out += "#. " + (it == uses.end() ? std::string("the game's screens") : [&] {
            std::string text;
            for (const std::string& use : it->second) text += (text.empty() ? "" : "; ") + use;
            return text;
        }()) + "\n";
        AppendPoString(out, "msgctxt", std::to_string(entry.ID));
        AppendPoString(out, "msgid", entry.RU);
        AppendPoString(out, "msgstr", entry.EN);
    }
    return out;
}

namespace {

// Reads a catalogue line by line into entries: each keyword opens or continues one, comments
// and blank lines between them.
class PoReader {
public:
    PoReader(std::vector<StringsPo::Entry>& entries, std::string& error)
        : entries_(entries), error_(error) {}

    bool Line(std::string_view line, std::size_t lineNo) {
        lineNo_ = lineNo;
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos)
            return true;  // a blank line ends nothing by itself: entries end where the next starts
        if (line[first] == '#') {
            Comment(line, first);
            return true;
        }
        if (line[first] == '"')
            return Continuation(line, first);
        return Keyword(line.substr(first));
    }

    void Finish() {
        if (open_ && !(entry_.source.empty() && !entry_.id && entry_.context.empty())) {
            entries_.push_back(entry_);
        }
        entry_ = StringsPo::Entry{};
        open_ = false;
        part_ = Part::None;
    }

private:
    enum class Part { None, Context, Source, Translation };

    bool Fail(const std::string& message) {
        error_ = "line " + std::to_string(lineNo_) + ": " + message;
        return false;
    }

    void Comment(std::string_view line, std::size_t first) {
        if (line.substr(first).starts_with("#~")) {
            // An obsolete entry: not a string of the table any more.
        } else if (line.substr(first).starts_with("#,")) {
            if (part_ == Part::Translation) {
                Finish();
            }
            fuzzyNext_ = fuzzyNext_ || line.find("fuzzy") != std::string_view::npos;
        } else if (part_ == Part::Translation) {
            Finish();
        }
    }

    // A quoted text on a line of its own continues the keyword before it.
    bool Continuation(std::string_view line, std::size_t first) {
        const std::optional<std::string> more = PoString(line, first);
        if (!more || part_ == Part::None) {
            return Fail(more ? "a text that belongs to no keyword" : "a malformed text");
        }
        (part_ == Part::Context  ? entry_.context
         : part_ == Part::Source ? entry_.source
                                 : entry_.translation) += *more;
        return true;
    }

    bool Keyword(std::string_view rest) {
        const std::size_t space = rest.find_first_of(" \t");
        const std::string_view keyword = rest.substr(0, space);
        const std::optional<std::string> value =
            space == std::string_view::npos ? std::nullopt : PoString(rest, space);
        if (keyword == "msgid_plural" || keyword.starts_with("msgstr[")) {
            return Fail("plural forms: the table has none");
        }
        if (!value) {
            return Fail("expected msgctxt, msgid or msgstr with a quoted text");
        }
        if (keyword == "msgctxt") {
            Finish();
            open_ = true;
            entry_.line = lineNo_;
            entry_.context = *value;
            part_ = Part::Context;
        } else if (keyword == "msgid") {
            if (part_ == Part::Translation || part_ == Part::Source) {
                Finish();
            }
            if (!open_) {
                open_ = true;
                entry_.line = lineNo_;
            }
            entry_.source = *value;
            part_ = Part::Source;
        } else if (keyword == "msgstr") {
            if (part_ != Part::Source) {
                return Fail("msgstr without its msgid");
            }
            entry_.translation = *value;
            entry_.fuzzy = fuzzyNext_;
            fuzzyNext_ = false;
            part_ = Part::Translation;
        } else {
            return Fail("unknown keyword \"" + std::string(keyword) + "\"");
        }
        return true;
    }

    std::vector<StringsPo::Entry>& entries_;
    std::string& error_;
    StringsPo::Entry entry_;
    Part part_ = Part::None;
    bool open_ = false;
    bool fuzzyNext_ = false;
    std::size_t lineNo_ = 0;
};

}  // namespace

bool StringsPo::Parse(std::string_view text, std::vector<Entry>& entries, std::string& error) {
    PoReader reader(entries, error);
    std::size_t lineNo = 0;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(begin, end - begin);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (!reader.Line(line, ++lineNo)) {
            return false;
        }
        if (end == text.size()) {
            break;
        }
        begin = end + 1;
    }
    reader.Finish();
    // The context is the string's id.
    for (Entry& e : entries) {
        std::int32_t id = 0;
        const auto [p, ec] =
            std::from_chars(e.context.data(), e.context.data() + e.context.size(), id);
        if (ec == std::errc() && p == e.context.data() + e.context.size() && !e.context.empty()) {
            e.id = id;
        }
    }
    return true;
}

std::optional<std::string> StringsPo::Mismatch(std::string_view source,
                                               std::string_view translation,
                                               std::string_view current) {
    static const std::regex placeholder(R"(\{\d+\})");
    static const std::regex mark(R"(</?(b|i|color|size)(=[^>]*)?>)");
    std::vector<std::string> wanted = Matches(source, placeholder);
    std::vector<std::string> given = Matches(translation, placeholder);
    std::sort(wanted.begin(), wanted.end());
    std::sort(given.begin(), given.end());
    if (wanted != given) {
        return "placeholders " + List(wanted) + " in the source, " + List(given) +
               " in the translation";
    }
    const std::vector<std::string> marks = Matches(source, mark);
    const std::vector<std::string> givenMarks = Matches(translation, mark);
    if (marks != givenMarks) {
        return "emphasis " + List(marks) + " in the source, " + List(givenMarks) +
               " in the translation";
    }
    const std::size_t breaks = Breaks(translation);
    if (breaks != Breaks(source) && (current.empty() || breaks != Breaks(current))) {
        return std::to_string(Breaks(source)) + " <br> breaks in the source, " +
               std::to_string(breaks) + " in the translation";
    }
    return std::nullopt;
}

}  // namespace tools
