/*
 * Turns decimal text into a 32-bit integer, refusing leftovers and out-of-range values.
 */
#include "story/ContentJson.h"

#include <charconv>

namespace game {

bool ContentJson::ParseInt32(std::string_view text, std::int32_t& out) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // from_chars accepts a minus, so without this check "+-5" would parse as -5.
        if (text.empty() || text.front() < '0' || text.front() > '9')
            return false;
    }
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && ptr == end;
}

}  // namespace game
