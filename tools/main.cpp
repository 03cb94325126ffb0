// chatquest-story: tools for writing the story. Each subcommand is one entry of the table below.
#include <cstring>
#include <iostream>
#include <span>
#include <string>
#include <string_view>

#include "ChapterTextCommand.h"
#include "ExploreCommand.h"
#include "GraphCommand.h"
#include "LintCommand.h"
#include "PlayCommand.h"
#include "SavesCheckCommand.h"
#include "ScenarioCommand.h"
#include "StringsCommand.h"
#include "TerminalPlay.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlHeadless.h"

namespace {

// `play --interactive` is the game in the terminal; `play` alone prints a scripted run.
int Play(std::span<char*> args) {
    for (const char* arg : args) {
        if (std::string_view(arg) == "--interactive")
            return tools::TerminalPlay::Main(args);
    }
    return tools::PlayCommand::Main(args);
}

struct Command {
    const char* name;
    const char* summary;
    // Receives only what follows the subcommand name; its result becomes the process exit status.
    int (*run)(std::span<char*> args);
};

// Each subcommand is one entry here.
constexpr Command COMMANDS[] = {
    {"lint", "check the story content in an asset folder", tools::LintCommand::Main},
    {"play", "play a chapter headlessly and print the chat (--interactive: play it yourself)",
     Play},
    {"explore", "walk every path of the story and check it against the catalogue",
     tools::ExploreCommand::Main},
    {"graph", "draw a chapter's map (dot, SVG or PNG)", tools::GraphCommand::Main},
    {"saves-check", "check that the saves in a data folder resume on the current content",
     tools::SavesCheckCommand::Main},
    {"scenario", "run a scripted walk through the real game's screens",
     tools::ScenarioCommand::Main},
    {"compile", "write chapters from their text (FILE.chapter) into JSON and the string table",
     tools::ChapterTextCommand::CompileMain},
    {"decompile", "write a chapter's text from its JSON", tools::ChapterTextCommand::DecompileMain},
    {"strings", "export the string table to a translator's PO file, or import one",
     tools::StringsCommand::Main},
};

// Returns 2 so that failing callers can return it directly; the help path discards it.
int Usage(std::ostream& out) {
    out << "usage: chatquest-story <command> [options]\n\ncommands:\n";
    for (const Command& command : COMMANDS)
        out << "  " << command.name << "  " << command.summary << '\n';
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    tools::ScenarioCommand::InstallLook = engine::sdl::InstallHeadlessServices;
    tools::TerminalPlay::DefaultDataDir = engine::sdl::SdlBackend::UserDataFolder;
    if (argc < 2)
        return Usage(std::cerr);
    const std::string_view name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        Usage(std::cout);
        return 0;
    }
    for (const Command& command : COMMANDS) {
        if (name == command.name)
            return command.run(std::span<char*>(argv + 2, static_cast<std::size_t>(argc - 2)));
    }
    std::cerr << "chatquest-story: unknown command \"" << name << "\"\n";
    return Usage(std::cerr);
}
