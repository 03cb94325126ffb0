#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {
class StringTable;
}

namespace tools {

// The string table as a translator's gettext catalogue: one entry per string, its id as the
// context, the Russian text as the source and the English as the translation, with where it is
// used as a comment for the translator.
class StringsPo {
public:
    struct Entry {
        std::size_t line = 0;  // 1-based, of the entry's first line
        std::optional<std::int32_t> id;
        std::string context;
        std::string source;
        std::string translation;
        bool fuzzy = false;
    };

    // Where each string is used: "Chapter1, CRIPPLE".
    using Uses = std::map<std::int32_t, std::vector<std::string>>;

    static std::string Export(const game::StringTable& table, const Uses& uses);

    // The entries of a catalogue (not its header); false with `error` ("line 12: ...") when it
    // is not one.
    static bool Parse(std::string_view text, std::vector<Entry>& entries, std::string& error);

    // Why a translation does not fit its source, or nothing: its placeholders ("{0}") and
    // rich-text marks must be the source's; its "<br>" breaks as many as the source's, or as
    // many as the translation it replaces (a translation may split a long line otherwise).
    static std::optional<std::string> Mismatch(std::string_view source,
                                               std::string_view translation,
                                               std::string_view current);
};

}  // namespace tools
