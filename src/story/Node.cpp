/*
 * Resolves a node's stored texts through the string table and cuts them into chat phrases.
 * GetPhrases keeps a player node's replies whole, so that their positions match Messages, and
 * splits the first text of other nodes, cleaning each piece with Trim.
 */
#include "story/Node.h"

#include <string_view>

#include "story/StringsProject.h"

namespace game {

namespace {

// ASCII white space and the no-break space, which the story texts use around "<br>".
std::string_view Trim(std::string_view text) {
    // Gives the number of bytes to cut at one end; 0 ends the loops below.
    auto isSpace = [](std::string_view t, bool front) -> std::size_t {
        if (t.empty())
            return 0;
        const char c = front ? t.front() : t.back();
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')
            return 1;
        const std::string_view nbsp = "\xC2\xA0";
        // Both bytes are compared because A0 alone also ends other letters: the Cyrillic "Р" is D0
        // A0 and must stay whole.
        if (front ? t.starts_with(nbsp) : t.ends_with(nbsp))
            return 2;
        return 0;
    };
    while (std::size_t n = isSpace(text, true)) text.remove_prefix(n);
    while (std::size_t n = isSpace(text, false)) text.remove_suffix(n);
    return text;
}

}  // namespace

std::string Node::LocalizedTag(const StringsProject& strings) const {
    return strings.GetById(Tag);
}

std::string Node::LocalizedExtra(const StringsProject& strings) const {
    return strings.GetById(Extra);
}

std::vector<std::string> Node::GetPhrases(const StringsProject& strings) const {
    std::vector<std::string> phrases;
    if (IsPlayer) {
        // A well-formed player node has exactly two texts; a short one yields what it has.
        for (std::size_t i = 0; i < Messages.size() && i < 2; ++i) {
            phrases.push_back(strings.GetById(Messages[i].Text));
        }
        return phrases;
    }
    if (Messages.empty())
        return phrases;
    // The pieces are views into this string, so it must outlive the loop; each kept piece is
    // copied into phrases.
    const std::string text = strings.GetById(Messages.front().Text);
    constexpr std::string_view marker = "<br>";
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(marker, start);
        // With markers at offsets 2 and 7 of a 16-byte text, the pieces are bytes 0 to 1, byte 6
        // alone and bytes 11 to 15.
        const std::string_view piece = Trim(std::string_view(text).substr(
            start, at == std::string::npos ? std::string::npos : at - start));
        if (!piece.empty())
            phrases.emplace_back(piece);
        if (at == std::string::npos)
            break;
        start = at + marker.size();
    }
    return phrases;
}

}  // namespace game
