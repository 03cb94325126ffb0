#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "story/ChapterTextWritten.h"

namespace game::chapter_text {

// Reads a chapter's text line by line into its written form, reporting what is malformed.
class Reader {
public:
    Reader(std::string_view source, Diagnostics& diagnostics);

    WrittenChapter Read();

private:
    bool Tokenize(std::string_view line, std::size_t from, std::vector<Tok>& tokens);
    void ReadLine(std::string_view line);

    // Lines that start at the margin: the chapter's name, its start, labels and node headers.
    void ReadTopLine(std::string_view line);
    void ReadName(std::string_view line, const std::vector<Tok>& tokens);
    void ReadStart(std::string_view line, const std::vector<Tok>& tokens);
    void ReadLabel(std::string_view line, const std::vector<Tok>& tokens);
    void ReadHeader(std::string_view line, const std::vector<Tok>& tokens);

    // Indented lines: the body of the node above.
    void ReadBodyLine(std::string_view line, std::size_t indent);
    bool ReadLanguage(std::string_view line, std::size_t indent, std::string_view rest,
                      std::string_view word, WrittenText& text);
    void ReadExtraLanguage(std::string_view line, std::size_t indent, std::string_view rest);
    void ReadPlainText(std::string_view line, std::size_t indent, const std::vector<Tok>& tokens);
    void ReadNext(std::string_view line, std::size_t indent, const std::vector<Tok>& tokens);
    void ReadReply(std::string_view line, std::size_t indent, const std::vector<Tok>& tokens);

    std::string_view source;
    Diagnostics& diagnostics;
    WrittenChapter chapter;

    std::size_t lineNo = 0;
    std::string pendingLabel;
    Place pendingLabelAt;
    // The text the language lines below belong to: a bubble's or the last reply's.
    WrittenText* owner = nullptr;
};

}  // namespace game::chapter_text
