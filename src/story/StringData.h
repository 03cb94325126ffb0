#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace game {

// One entry of the string table: a string ID with its text per language code.
struct StringData {
    std::int32_t ID = 0;
    // A new entry holds "RU" and "EN", both empty.
    std::map<std::string, std::string, std::less<>> Languages{{"EN", ""}, {"RU", ""}};
    // Read by nothing; kept for the table format.
    std::int32_t GroupID = 0;

    std::string& RU() { return Languages["RU"]; }
    std::string& EN() { return Languages["EN"]; }
    const std::string& RU() const { return Languages.find("RU")->second; }
    const std::string& EN() const { return Languages.find("EN")->second; }
};

}  // namespace game
