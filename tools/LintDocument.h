#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

// What the linter finds in a JSON file the game reads, byte by byte, before any loader reads
// it: the first syntax error with the path it was found at, and the members no loader reads.
struct DocumentFindings {
    struct Finding {
        std::string path, message;
    };
    std::vector<Finding> unknown;
    std::optional<Finding> syntax;
};

// Walks a chapter script (`chapter`) or the string table.
DocumentFindings WalkDocument(bool chapter, std::string_view text);

}  // namespace tools
