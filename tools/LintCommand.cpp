#include "LintCommand.h"

#include <iostream>

#include "CommandLine.h"
#include "StoryLinter.h"

namespace tools {

bool LintCommand::Parse(std::span<char*> args, LintOptions& options, std::string& error) {
    ArgumentReader reader(args);
    while (reader.Next()) {
        if (reader.Current() != "--assets")
            return reader.Unknown(error);
        std::string value;
        if (!reader.TakeValue(value, error))
            return false;
        options.assets = value;
    }
    return true;
}

int LintCommand::Run(const LintOptions& options, std::ostream& out) {
    StoryLinter linter(StoryCatalogue::Game());
    int errors = 0, warnings = 0;
    for (const LintIssue& issue : linter.Run(options.assets)) {
        (issue.severity == Severity::Error ? errors : warnings)++;
        out << issue.Format() << '\n';
    }
    out << "lint: " << errors << (errors == 1 ? " error, " : " errors, ") << warnings
        << (warnings == 1 ? " warning" : " warnings") << '\n';
    return errors == 0 ? 0 : 1;
}

int LintCommand::Main(std::span<char*> args) {
    return CommandMain("lint", USAGE, args, &Parse,
                       [](const LintOptions& options) { return Run(options, std::cout); });
}

}  // namespace tools
