#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// A chapter script as its file holds it, member for member: what the story tools read, change
// and write back. The game plays a `Dialogue`; this is the file's form, kept exact so that a
// script read and written again is the same bytes.
struct ChapterScript {
    struct Text {
        std::string Text;
        std::int32_t Next = -1;
    };
    struct Node {
        std::int32_t ID = 0;
        std::string NodeType;
        std::string Tag;
        std::string Extra;
        bool IsEnd = false;
        bool IsPlayer = false;
        std::vector<Text> Texts;
    };

    std::int32_t StartID = 0;
    std::string Name;
    std::vector<Node> Nodes;

    // Reads a chapter file that has exactly the members of the format, in the format's order
    // (what the shipped files and `ToJson` hold); anything else is a ContentError naming the
    // file and the JSON path, since it could not be written back as it was.
    static ChapterScript Parse(std::string_view json, std::string_view fileName);
    // The file's text, laid out as the shipped chapters are.
    std::string ToJson() const;
};

}  // namespace game
