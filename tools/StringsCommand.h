#pragma once

#include <filesystem>
#include <ostream>
#include <span>
#include <string>

namespace tools {

// `chatquest-story strings export|import`: the string table to and from a translator's
// gettext catalogue.
struct StringsOptions {
    std::string action;  // "export" or "import"
    std::filesystem::path file;
    std::string language = "EN";
    std::filesystem::path assets = "assets";
};

class StringsCommand {
public:
    static constexpr const char* USAGE =
        "usage: chatquest-story strings export --lang EN FILE.po [--assets DIR]\n"
        "       chatquest-story strings import FILE.po [--assets DIR]\n";

    // Export: 0, or 2 when the content cannot be read. Import: 0 when every entry was taken or
    // left as it was, 1 when any was refused (the others are taken), 2 when nothing could be.
    static int Run(const StringsOptions& options, std::ostream& out, std::ostream& err);
    static bool Parse(std::span<char*> args, StringsOptions& options, std::string& error);
    static int Main(std::span<char*> args);
};

}  // namespace tools
