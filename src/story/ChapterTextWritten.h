#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "story/ChapterText.h"

// A chapter's text as it is written, read but not yet built into a script, and the issues
// found on the way, placed by line and column.
namespace game::chapter_text {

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

struct Located {
    Tok tok;
    std::size_t line;
};

struct WrittenChapter {
    std::optional<std::string> name;
    std::optional<Located> start;
    std::vector<WrittenNode> nodes;
    std::unordered_map<std::string, std::size_t> labels;  // index into nodes
    std::vector<Place> nextAt;                            // of each bubble's "->", in order
};

// Collects the errors and warnings of one compile.
class Diagnostics {
public:
    Diagnostics(std::string_view source, std::string_view file,
                std::vector<ChapterText::Issue>& issues);

    void Error(Place at, std::string message);
    void Warning(Place at, std::string message);

private:
    int Column(Place at) const;

    std::string_view source;
    std::string file;
    std::vector<std::size_t> lineStarts;
    std::vector<ChapterText::Issue>& issues;
};

}  // namespace game::chapter_text
