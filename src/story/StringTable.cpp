#include "story/StringTable.h"

#include <simdjson.h>

#include <charconv>

#include "story/ContentJson.h"
#include "story/JsonText.h"

namespace game {

StringTable StringTable::Parse(std::string_view json, std::string_view fileName) {
    ContentJson reader(fileName);
    simdjson::ondemand::parser parser;
    simdjson::ondemand::document document;
    const simdjson::padded_string padded(json);
    simdjson::ondemand::object top = reader.TopObject(parser, padded, document);
    StringTable table;
    bool seen = false;
    auto none = [] { return std::string(); };
    for (auto topField : top) {
        simdjson::ondemand::field field;
        reader.Check(std::move(topField).get(field), none);
        if (seen || reader.Key(field, none) != "Strings") {
            reader.Fail("", "expected \"Strings\" as the only member");
        }
        seen = true;
        simdjson::ondemand::object strings = reader.Object(field.value(), [] { return "Strings"; });
        for (auto entryField : strings) {
            simdjson::ondemand::field member;
            reader.Check(std::move(entryField).get(member), [] { return "Strings"; });
            const std::string name(reader.Key(member, [] { return "Strings"; }));
            const std::string at = "Strings." + name;
            auto here = [&at] { return at; };
            Entry entry;
            const auto [end, error] =
                std::from_chars(name.data(), name.data() + name.size(), entry.ID);
            if (error != std::errc() || end != name.data() + name.size() ||
                std::to_string(entry.ID) != name) {
                reader.Fail(at, "expected a string ID written as a decimal integer");
            }
            if (table.index.contains(entry.ID)) {
                reader.Fail(at, "the string ID is there twice");
            }
            simdjson::ondemand::object body = reader.Object(member.value(), here);
            int part = 0;
            for (auto bodyField : body) {
                simdjson::ondemand::field languages;
                reader.Check(std::move(bodyField).get(languages), here);
                if (part++ != 0 || reader.Key(languages, here) != "Languages") {
                    reader.Fail(at, "expected \"Languages\" as the only member");
                }
                const std::string languagesAt = at + ".Languages";
                auto there = [&languagesAt] { return languagesAt; };
                int language = 0;
                for (auto textField : reader.Object(languages.value(), there)) {
                    simdjson::ondemand::field text;
                    reader.Check(std::move(textField).get(text), there);
                    const std::string_view code = reader.Key(text, there);
                    const char* wanted = language == 0 ? "RU" : "EN";
                    if (language >= 2 || code != wanted) {
                        reader.Fail(languagesAt, "expected \"RU\" and then \"EN\" only");
                    }
                    const std::string textAt = languagesAt + "." + std::string(code);
                    (language == 0 ? entry.RU : entry.EN) =
                        std::string(reader.Text(text.value(), [&textAt] { return textAt; }));
                    ++language;
                }
                if (language != 2) {
                    reader.Fail(languagesAt, "expected \"RU\" and then \"EN\" only");
                }
            }
            if (part != 1) {
                reader.Fail(at, "expected \"Languages\" as the only member");
            }
            table.index.emplace(entry.ID, table.entries.size());
            table.entries.push_back(std::move(entry));
        }
    }
    if (!seen) {
        reader.Fail("", "expected \"Strings\" as the only member");
    }
    return table;
}

std::string StringTable::ToJson() const {
    std::string out;
    out.reserve(entries.size() * 160);
    out += "{\n  \"Strings\": ";
    if (entries.empty()) {
        out += "{}\n}\n";
        return out;
    }
    out += "{\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        out += "    \"" + std::to_string(entry.ID) + "\": {\n";
        out += "      \"Languages\": {\n";
        out += "        \"RU\": ";
        JsonText::AppendQuoted(out, entry.RU);
        out += ",\n        \"EN\": ";
        JsonText::AppendQuoted(out, entry.EN);
        out += "\n      }\n    }";
        out += i + 1 < entries.size() ? ",\n" : "\n";
    }
    out += "  }\n}\n";
    return out;
}

const StringTable::Entry* StringTable::Find(std::int32_t id) const {
    const auto it = index.find(id);
    return it == index.end() ? nullptr : &entries[it->second];
}

void StringTable::Set(std::int32_t id, std::string ru, std::string en) {
    if (const auto it = index.find(id); it != index.end()) {
        entries[it->second].RU = std::move(ru);
        entries[it->second].EN = std::move(en);
        return;
    }
    // After the last entry of a lower ID: the shipped table is in ID order and stays so.
    std::size_t at = entries.size();
    while (at > 0 && entries[at - 1].ID > id) --at;
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at),
                   Entry{id, std::move(ru), std::move(en)});
    Reindex();
}

void StringTable::Reindex() {
    index.clear();
    for (std::size_t i = 0; i < entries.size(); ++i) index.emplace(entries[i].ID, i);
}

}  // namespace game
