#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "save/SaveJson.h"

namespace fuzz {

// Any bytes as the text of a save of record type T: read without a crash; a text it accepts
// writes back to a text that reads as the same record (write -> read -> the same text).
template <class T>
void ReadAndRoundTrip(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    T first;
    try {
        game::SaveJson::ReadRecord(text, first);
    } catch (const game::SaveFormatError&) {
        return;
    }
    const std::string written = game::SaveJson::WriteText(first);
    T second;
    try {
        game::SaveJson::ReadRecord(written, second);
    } catch (const game::SaveFormatError&) {
        std::abort();  // our own text must read back
    }
    if (game::SaveJson::WriteText(second) != written)
        std::abort();
}

}  // namespace fuzz
