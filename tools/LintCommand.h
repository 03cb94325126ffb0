#pragma once

#include <filesystem>
#include <ostream>
#include <span>
#include <string>

namespace tools {

// `chatquest-story lint`: the linter's findings on an asset folder, one a line, and their count.
struct LintOptions {
    std::filesystem::path assets = "assets";
};

class LintCommand {
public:
    static constexpr const char* USAGE = "usage: chatquest-story lint [--assets DIR]\n";

    static bool Parse(std::span<char*> args, LintOptions& options, std::string& error);
    // 0 when the content has no errors (warnings allowed), 1 otherwise.
    static int Run(const LintOptions& options, std::ostream& out);
    static int Main(std::span<char*> args);
};

}  // namespace tools
