// A chapter script: any bytes load or fail with a content error naming the file, never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSetup.h"
#include "story/ChapterScript.h"
#include "story/ContentError.h"
#include "story/Dialogue.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    try {
        game::Dialogue::Parse(json, "Chapter1.json");
    } catch (const game::ContentError&) {
    }
    try {
        game::ChapterScript::Parse(json, "Chapter1.json");
    } catch (const game::ContentError&) {
    }
    return 0;
}
