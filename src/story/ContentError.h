#pragma once

#include <stdexcept>

namespace game {

// A content file (the string table, a chapter script) that cannot be loaded. The message names
// the file and the JSON path: "Chapter1.json: Nodes[12].Tag: expected a text".
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace game
