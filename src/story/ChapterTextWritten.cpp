#include "story/ChapterTextWritten.h"

namespace game::chapter_text {

Diagnostics::Diagnostics(std::string_view sourceText, std::string_view sourceName,
                         std::vector<ChapterText::Issue>& found)
    : source(sourceText), file(sourceName), issues(found) {
    lineStarts.push_back(0);
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (source[i] == '\n') {
            lineStarts.push_back(i + 1);
        }
    }
}

void Diagnostics::Error(Place at, std::string message) {
    issues.push_back({file, static_cast<int>(at.line + 1), Column(at), true, std::move(message)});
}

void Diagnostics::Warning(Place at, std::string message) {
    issues.push_back({file, static_cast<int>(at.line + 1), Column(at), false, std::move(message)});
}

// Columns count characters, as an editor does, not the bytes of their UTF-8.
int Diagnostics::Column(Place at) const {
    if (at.line >= lineStarts.size()) {
        return static_cast<int>(at.column + 1);
    }
    const std::string_view before = source.substr(lineStarts[at.line], at.column);
    int characters = 0;
    for (const char c : before) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return characters + 1;
}

}  // namespace game::chapter_text
