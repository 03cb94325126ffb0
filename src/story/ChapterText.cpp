#include "story/ChapterText.h"

#include <algorithm>

#include "story/ChapterTextBuilder.h"
#include "story/ChapterTextReader.h"

namespace game {

std::string ChapterText::Issue::Format() const {
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
           (error ? "error: " : "warning: ") + message;
}

bool ChapterText::Result::HasErrors() const {
    return std::any_of(issues.begin(), issues.end(),
                       [](const Issue& issue) { return issue.error; });
}

ChapterText::Result ChapterText::Compile(std::string_view text, std::string_view fileName,
                                         const ChapterScript* previous, const StringTable& table) {
    Result result;
    chapter_text::Diagnostics diagnostics(text, fileName, result.issues);
    chapter_text::WrittenChapter chapter = chapter_text::Reader(text, diagnostics).Read();
    if (!result.HasErrors()) {
        chapter_text::Builder(chapter, previous, table, diagnostics, result).Build();
    }
    if (result.HasErrors()) {
        result.script = {};
        result.strings.clear();
        result.stamps.clear();
    }
    return result;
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
