#pragma once

#include <filesystem>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace tools {

// `chatquest-story saves-check`: whether each story line saved in a data folder resumes on the
// current content.
struct SavesCheckOptions {
    std::filesystem::path dataDir;
    std::filesystem::path assets = "assets";
};

class SavesCheckCommand {
public:
    static constexpr const char* USAGE =
        "usage: chatquest-story saves-check DATA_DIR [--assets DIR]\n";

    static bool Parse(std::span<char*> args, SavesCheckOptions& options, std::string& error);
    // 0 when every save resumes, 1 naming each broken record, 2 when the content is unreadable.
    static int Run(const SavesCheckOptions& options, std::ostream& out, std::ostream& err);
    static int Main(std::span<char*> args);
};

}  // namespace tools
