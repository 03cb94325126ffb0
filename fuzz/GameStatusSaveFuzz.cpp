// The game-wide status save ("Game").
#include "FuzzSetup.h"
#include "SaveRoundTrip.h"
#include "save/GameStatusSave.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ReadAndRoundTrip<game::GameStatusSave>(data, size);
    return 0;
}
