#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game {

// The string table as its file holds it: entries in file order, each with its Russian and
// English text. The story tools change entries in place and add new ones in the order of
// their IDs, so that writing the table back moves nothing else.
class StringTable {
public:
    struct Entry {
        std::int32_t ID = 0;
        std::string RU;
        std::string EN;
    };

    // Reads a table whose entries hold exactly "Languages" with "RU" and "EN", in that order;
    // anything else is a ContentError naming the file and the JSON path.
    static StringTable Parse(std::string_view json, std::string_view fileName);
    std::string ToJson() const;

    const std::vector<Entry>& Entries() const { return entries; }
    const Entry* Find(std::int32_t id) const;
    bool Contains(std::int32_t id) const { return index.contains(id); }
    // Sets both texts of an entry, adding it after the last entry of a lower ID when new.
    void Set(std::int32_t id, std::string ru, std::string en);

private:
    void Reindex();

    std::vector<Entry> entries;
    std::unordered_map<std::int32_t, std::size_t> index;
};

}  // namespace game
