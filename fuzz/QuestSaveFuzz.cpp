// The story-progress save ("Quest", "Bonus").
#include "FuzzSetup.h"
#include "SaveRoundTrip.h"
#include "save/MainPartQuestSave.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ReadAndRoundTrip<game::MainPartQuestSave>(data, size);
    return 0;
}
