#pragma once

// What every harness needs before its first input: the log kept off the terminal, since a
// rejected input is logged and the fuzzer runs millions of them.

#include "engine/platform/Log.h"

namespace fuzz {

inline void QuietLog() {
    engine::Log::SetStderrEnabled(false);
}

}  // namespace fuzz
