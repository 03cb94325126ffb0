#include "CommandLine.h"

namespace tools {

bool AsksForHelp(std::span<char*> args) {
    for (const char* arg : args) {
        if (std::string_view(arg) == "--help" || std::string_view(arg) == "-h")
            return true;
    }
    return false;
}

bool ArgumentReader::TakeValue(std::string& value, std::string& error) {
    if (at_ + 1 >= args_.size()) {
        error = std::string(Current()) + " needs a value";
        return false;
    }
    value = args_[++at_];
    return true;
}

bool ArgumentReader::Unknown(std::string& error) const {
    error = "unknown argument \"" + std::string(Current()) + "\"";
    return false;
}

bool ParseLanguage(std::string_view value, std::string& language, std::string& error) {
    if (value != "RU" && value != "EN") {
        error = "--lang takes RU or EN";
        return false;
    }
    language = value;
    return true;
}

bool ParseChoiceList(std::string_view text, std::vector<int>& out) {
    out.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string_view item = comma == std::string_view::npos
                                          ? text.substr(start)
                                          : text.substr(start, comma - start);
        if (item != "1" && item != "2")
            return false;
        out.push_back(item == "1" ? 1 : 2);
        if (comma == std::string_view::npos)
            return true;
        start = comma + 1;
    }
}

}  // namespace tools
