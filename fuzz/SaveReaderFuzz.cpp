// The save reader itself, on any JSON shape: every value read through and checked.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSetup.h"
#include "save/SaveJson.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        game::SaveJson::ParseObject(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const game::SaveFormatError&) {
    }
    return 0;
}
