#include "minigames/Letters.h"

namespace game::Letters {

std::u16string FromUtf8(std::string_view text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        char32_t point = 0xFFFD;
        std::size_t length = 1;
        if (byte < 0x80) {
            point = byte;
        } else if ((byte & 0xE0) == 0xC0 && i + 1 < text.size()) {
            point = ((byte & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
            length = 2;
        } else if ((byte & 0xF0) == 0xE0 && i + 2 < text.size()) {
            point = ((byte & 0x0F) << 12) |
                    ((static_cast<unsigned char>(text[i + 1]) & 0x3F) << 6) |
                    (static_cast<unsigned char>(text[i + 2]) & 0x3F);
            length = 3;
        } else if ((byte & 0xF8) == 0xF0 && i + 3 < text.size()) {
            length = 4;  // beyond the letters a puzzle shows: one replacement character
        }
        out.push_back(point > 0xFFFF ? u'\uFFFD' : static_cast<char16_t>(point));
        i += length;
    }
    return out;
}

std::string ToUtf8(char16_t letter) {
    std::string out;
    const auto c = static_cast<unsigned>(letter);
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return out;
}

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) {
        out += ToUtf8(c);
    }
    return out;
}

char16_t ToUpper(char16_t c) {
    if (c >= u'a' && c <= u'z') {
        return static_cast<char16_t>(c - u'a' + u'A');
    }
    if (c >= u'а' && c <= u'я') {
        return static_cast<char16_t>(c - u'а' + u'А');
    }
    if (c >= u'ѐ' && c <= u'џ') {
        return static_cast<char16_t>(c - 0x50);  // ё and the other letters of that row
    }
    return c;
}

std::u16string ToUpper(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) {
        c = ToUpper(c);
    }
    return out;
}

}  // namespace game::Letters
