// The string table: any bytes load or fail with a content error, never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSetup.h"
#include "story/ContentError.h"
#include "story/StringTable.h"
#include "story/StringsProject.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    try {
        game::StringsProject::Parse(json, "Strings.json");
    } catch (const game::ContentError&) {
    }
    try {
        game::StringTable::Parse(json, "Strings.json");
    } catch (const game::ContentError&) {
    }
    return 0;
}
