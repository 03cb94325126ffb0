#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "story/ChapterScript.h"
#include "story/StringTable.h"

namespace game {

// The text form of a chapter script: one readable file per chapter, with both languages of
// every bubble side by side, labels instead of node ids for the links, and the tags as short
// keywords (the README describes it). Compiling a text gives the script and the strings it
// sets; printing a script gives its text, and the two are exact inverses on every shipped
// chapter.
class ChapterText {
public:
    static constexpr const char* EXTENSION = ".chapter";

    struct Issue {
        std::string file;
        int line = 0;
        int column = 0;
        bool error = true;
        std::string message;

        // "Chapter1.chapter:12:5: error: ..."
        std::string Format() const;
    };

    // An id the compiler gave a node or a text that did not carry one: written back into the
    // source at its place so that the next compile keeps it.
    struct Stamp {
        std::size_t line = 0;    // 0-based
        std::size_t column = 0;  // byte offset in the line
        std::string text;
    };

    struct Result {
        ChapterScript script;
        std::vector<StringTable::Entry> strings;  // the entries the text sets
        std::vector<Issue> issues;
        std::vector<Stamp> stamps;
        int newStrings = 0;

        bool HasErrors() const;
    };

    // The text of a chapter; throws ContentError for a script whose form the text cannot hold.
    static std::string Print(const ChapterScript& script, const StringTable& table);

    // Reads a chapter's text. `previous` is the chapter as its file holds it now (or null): its
    // node and string ids are kept for texts that carry none. Nothing is changed anywhere;
    // `Apply` sets the strings of a result without errors into a table.
    static Result Compile(std::string_view text, std::string_view fileName,
                          const ChapterScript* previous, const StringTable& table);
    static void Apply(const Result& result, StringTable& table);
    // The source with the stamps of a result written in.
    static std::string Stamped(std::string_view text, const std::vector<Stamp>& stamps);
};

}  // namespace game
