#include "engine/platform/FileWatch.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(FileWatch, ReportsAddedChangedAndRemovedFilesOfItsKindsOnly) {
    std::string pattern = (fs::temp_directory_path() / "chatquest-watch-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    auto write = [&](const char* name, const char* text) {
        std::ofstream(dir / name, std::ios::binary) << text;
    };
    write("Chapter1.json", "{}");
    write("notes.md", "x");
    engine::FileWatch watch(dir, {".json", ".chapter"});
    EXPECT_TRUE(watch.Poll().empty()) << "what was there at the start is no change";

    write("Chapter1.json", "{\"a\": 1}");
    write("Chapter2.chapter", "chapter \"Two\"");
    write("notes.md", "changed");
    write(".Chapter1.json.tmp-123456", "half written");
    EXPECT_EQ(watch.Poll(),
              (std::vector<fs::path>{dir / "Chapter1.json", dir / "Chapter2.chapter"}));
    EXPECT_TRUE(watch.Poll().empty());

    fs::remove(dir / "Chapter2.chapter");
    EXPECT_EQ(watch.Poll(), (std::vector<fs::path>{dir / "Chapter2.chapter"}));
    fs::remove_all(dir);
}

}  // namespace
