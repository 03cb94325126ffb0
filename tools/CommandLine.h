#pragma once

#include <cstddef>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "story/ContentError.h"

namespace tools {

// What every subcommand of the story tool does around its own work: the usage on request, the
// arguments refused with a reason, content that cannot be read reported.

// Whether "--help" or "-h" is among the arguments.
bool AsksForHelp(std::span<char*> args);

// A subcommand's entry point: "--help" or "-h" anywhere prints the usage; arguments that do not
// parse are refused on stderr with the command's name, the reason and the usage (exit code 2);
// otherwise `run` gets the options and its exit code is returned.
template <class Options, class Run>
int CommandMain(std::string_view name, const char* usage, std::span<char*> args,
                bool (*parse)(std::span<char*>, Options&, std::string&), Run&& run) {
    if (AsksForHelp(args)) {
        std::cout << usage;
        return 0;
    }
    Options options;
    std::string error;
    if (!parse(args, options, error)) {
        std::cerr << name << ": " << error << '\n' << usage;
        return 2;
    }
    return run(options);
}

// Runs a command's work on the story content; content that cannot be read ends it with
// "NAME: why" on `err` and exit code 2.
template <class Work>
int WithContent(std::string_view name, std::ostream& err, Work&& work) {
    try {
        return work();
    } catch (const game::ContentError& error) {
        err << name << ": " << error.what() << '\n';
        return 2;
    }
}

// The arguments of one subcommand, read in order: flags, their values, and plain words.
class ArgumentReader {
public:
    explicit ArgumentReader(std::span<char*> args) : args_(args) {}

    // Moves to the next argument; false past the last.
    bool Next() { return ++at_ < args_.size(); }
    std::string_view Current() const { return args_[at_]; }
    // A word that is not a flag: a file, a chapter, an action.
    bool IsWord() const { return !Current().starts_with("-"); }
    // The value that follows the current flag, taken; false with "FLAG needs a value" when the
    // flag is the last argument.
    bool TakeValue(std::string& value, std::string& error);
    // Sets "unknown argument" for the current one; always false.
    bool Unknown(std::string& error) const;

private:
    std::span<char*> args_;
    std::size_t at_ = static_cast<std::size_t>(-1);
};

// A --lang value: RU or EN; false with the reason for anything else.
bool ParseLanguage(std::string_view value, std::string& language, std::string& error);

// "1,2,1" into {1, 2, 1}; false for anything but a list of 1 and 2.
bool ParseChoiceList(std::string_view text, std::vector<int>& out);

}  // namespace tools
