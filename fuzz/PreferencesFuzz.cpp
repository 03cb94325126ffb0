// The preference store's file: any bytes open without a crash, and a file the store wrote
// itself opens again as it was (write -> read -> the same text).
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzSetup.h"
#include "engine/platform/Preferences.h"

namespace {

std::filesystem::path folder;

std::string Text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    // In memory where there is such a folder: every flush is synced to disk.
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? "/dev/shm"
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "chatquest-fuzz-prefs-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    folder = pattern;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = folder / "prefs.json";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::Preferences::Open(file);
    engine::Preferences::GetString("key");
    engine::Preferences::SetInt("fuzz", engine::Preferences::GetInt("fuzz") + 1);
    if (engine::Preferences::Flush()) {
        const std::string written = Text(file);
        engine::Preferences::Open(file);
        if (!engine::Preferences::DamagedCopy().empty())
            std::abort();  // the store could not read its own file
        engine::Preferences::SetString("again", "x");
        engine::Preferences::DeleteKey("again");
        engine::Preferences::Flush();
        if (Text(file) != written)
            std::abort();
    }
    engine::Preferences::ResetForTests();
    return 0;
}
