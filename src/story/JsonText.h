#pragma once

#include <string>
#include <string_view>

namespace game {

// Writes JSON the way the content files are laid out: two blanks per level, "name": value,
// non-ASCII text as it is, only quotes, backslashes and control characters escaped.
class JsonText {
public:
    static void AppendQuoted(std::string& out, std::string_view text);
    static void Indent(std::string& out, int level) {
        out.append(static_cast<size_t>(level) * 2, ' ');
    }
};

}  // namespace game
