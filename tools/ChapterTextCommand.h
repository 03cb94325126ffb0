#pragma once

#include <filesystem>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace tools {

// `chatquest-story compile` and `decompile`: a chapter written as text (see the README) to its
// JSON and strings, and back.
struct CompileOptions {
    std::vector<std::filesystem::path> files;
    std::filesystem::path assets = "assets";
    bool stamp = true;  // write the ids given to new nodes and texts back into the text
};

struct DecompileOptions {
    std::string chapter;
    std::filesystem::path assets = "assets";
    std::filesystem::path output;  // stdout when empty
};

class ChapterTextCommand {
public:
    static constexpr const char* COMPILE_USAGE =
        "usage: chatquest-story compile FILE.chapter... [--assets DIR] [--no-stamp]\n";
    static constexpr const char* DECOMPILE_USAGE =
        "usage: chatquest-story decompile CHAPTER [--assets DIR] [-o FILE.chapter]\n";

    // 0 when every file compiled and was written, 1 when any has errors (then nothing is
    // written), 2 when the asset folder cannot be read or written.
    static int Compile(const CompileOptions& options, std::ostream& out, std::ostream& err);
    static int Decompile(const DecompileOptions& options, std::ostream& out, std::ostream& err);
    static bool ParseCompile(std::span<char*> args, CompileOptions& options, std::string& error);
    static bool ParseDecompile(std::span<char*> args, DecompileOptions& options,
                               std::string& error);
    static int CompileMain(std::span<char*> args);
    static int DecompileMain(std::span<char*> args);
};

}  // namespace tools
