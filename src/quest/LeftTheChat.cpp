#include "quest/LeftTheChat.h"

#include <algorithm>
#include <string>
#include <vector>

#include "story/StringsProject.h"

namespace game {

namespace {

// "{0} left the chat"; alternatives (a feminine form) are split by '|'.
constexpr int kLeftTheChat = 3981;

struct SpeakerNames {
    NpcType speaker;
    int bubbleName;
    int otherNames;  // 0: none; else alternatives split by '|'
};

constexpr SpeakerNames kSpeakers[] = {
    {NpcType::Character, 3320, 0}, {NpcType::Character, 3321, 0},  {NpcType::Cripple, 3322, 3982},
    {NpcType::Plumpy, 3323, 3983}, {NpcType::Dictophone, 3324, 0}, {NpcType::Blonde, 3325, 0},
    {NpcType::Biker, 3326, 0},     {NpcType::Somebody, 3327, 0},
};

std::vector<std::string> Alternatives(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t bar = std::min(text.find('|', from), text.size());
        if (bar > from)
            parts.push_back(text.substr(from, bar - from));
        from = bar + 1;
    }
    return parts;
}

// The name a "{0} left the chat" wording puts in its place in `line`, if the line has that form.
std::optional<std::string_view> NameIn(std::string_view line, std::string_view wording) {
    const std::size_t slot = wording.find("{0}");
    if (slot == std::string_view::npos)
        return std::nullopt;
    const std::string_view before = wording.substr(0, slot);
    const std::string_view after = wording.substr(slot + 3);
    if (line.size() <= before.size() + after.size() || !line.starts_with(before) ||
        !line.ends_with(after))
        return std::nullopt;
    return line.substr(before.size(), line.size() - before.size() - after.size());
}

}  // namespace

std::optional<NpcType> WhoLeftTheChat(std::string_view line, const StringsProject& strings) {
    for (const std::string& wording : Alternatives(strings.GetById(kLeftTheChat))) {
        const std::optional<std::string_view> name = NameIn(line, wording);
        if (!name)
            continue;
        for (const SpeakerNames& speaker : kSpeakers) {
            std::vector<std::string> names = {strings.GetById(speaker.bubbleName)};
            if (speaker.otherNames) {
                for (std::string& other : Alternatives(strings.GetById(speaker.otherNames)))
                    names.push_back(std::move(other));
            }
            for (const std::string& known : names) {
                if (known == *name)
                    return speaker.speaker;
            }
        }
    }
    return std::nullopt;
}

}  // namespace game
