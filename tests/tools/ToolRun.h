#pragma once

#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

// Runs the real story tool, as a writer would, and keeps its output and exit code.
namespace tooltest {

namespace fs = std::filesystem;

inline const fs::path SOURCE = CHATQUEST_SOURCE_DIR;
inline const fs::path TOOL = fs::path(CHATQUEST_BINARY_DIR) / "chatquest-story";

struct ToolRun {
    std::string out;
    int exitCode = -1;

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream stream(out);
        for (std::string line; std::getline(stream, line);) lines.push_back(line);
        return lines;
    }
};

// `arguments` are pasted into a shell line: tests pass only their own paths, quoted.
inline ToolRun RunTool(const std::string& arguments, bool withErrors = true) {
    const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + TOOL.string() +
                                "' " + arguments + (withErrors ? " 2>&1" : " 2>/dev/null");
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

inline std::string Quote(const fs::path& path) {
    return "'" + path.string() + "'";
}

// A fresh folder under the temporary directory, removed with the object.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "chatquest-tool-test-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path.empty())
            fs::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    fs::path path;
};

}  // namespace tooltest
