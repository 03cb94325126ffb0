#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tools/ToolRun.h"

namespace {

using namespace tooltest;

const fs::path FIXTURES = SOURCE / "tests" / "fixtures" / "explore";

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(GraphCommand, DrawsEveryKindOfBeatAndMarksWhatExploreCannotReach) {
    TempDir assets;
    fs::copy(FIXTURES / "story", assets.path);
    fs::copy_file(FIXTURES / "unreachable-ending" / "Chapter2.2.json",
                  assets.path / "Chapter2.2.json", fs::copy_options::overwrite_existing);
    const ToolRun part2 =
        RunTool("graph Chapter2.Part2 --format dot --assets " + Quote(assets.path), false);
    ASSERT_EQ(part2.exitCode, 0);
    // Node 25 is in the script but no path gets there; the key point before it is outlined.
    EXPECT_TRUE(Has(part2.out, "n25 [label=\"25 · FAIL\\nAll is lost.\\n(unreachable)\""))
        << part2.out;
    EXPECT_TRUE(Has(part2.out, "KEY_POINT\", fillcolor=\"#FFF3C4\", color=\"#E07000\""));
    EXPECT_TRUE(Has(part2.out, "-> chapter_0;")) << part2.out;
    EXPECT_TRUE(Has(part2.out, "[label=\"→ Chapter2.Part3\", shape=folder"));

    const ToolRun part1 =
        RunTool("graph Chapter2.Part1 --format dot --assets " + Quote(assets.path), false);
    EXPECT_TRUE(Has(part1.out, "901 · Plumpy\\nM.CODE = 0451")) << part1.out;
    const ToolRun first =
        RunTool("graph Chapter1 --format dot --assets " + Quote(assets.path), false);
    EXPECT_TRUE(Has(first.out, "901 · system\\nwait 1m 00s")) << first.out;
    const ToolRun last =
        RunTool("graph Chapter5.Part2 --format dot --assets " + Quote(assets.path), false);
    EXPECT_TRUE(Has(
        last.out, "n980 -> n981 [penwidth=1.4, color=\"#8A6D00\", label=\"1. Lie.\\nkarma -20\"]"))
        << last.out;
    EXPECT_TRUE(Has(last.out, "[label=\"karma > -10\"]"));
    EXPECT_TRUE(Has(last.out, "[label=\"karma ≤ -10\"]"));
    EXPECT_FALSE(Has(last.out, "(unreachable)"));
}

TEST(GraphCommand, WritesSvgAndPngThroughDotWithTheFileNameAsAnArgument) {
    TempDir out;
    // A name a shell would split or expand: dot gets it as one argument.
    const fs::path svg = out.path / "map of $HOME; one.svg";
    const fs::path png = out.path / "map.png";
    const std::string assets = Quote(FIXTURES / "story");
    ASSERT_EQ(RunTool("graph DLC_04 --assets " + assets + " --out " + Quote(svg)).exitCode, 0);
    ASSERT_EQ(
        RunTool("graph DLC_04 --format png --assets " + assets + " --out " + Quote(png)).exitCode,
        0);
    EXPECT_TRUE(Has(ReadAll(svg), "<svg"));
    EXPECT_EQ(ReadAll(png).substr(1, 3), "PNG");
}

TEST(GraphCommand, RefusesAChapterIdThatIsAPath) {
    const ToolRun run = RunTool("graph ../story/Chapter1 --assets " + Quote(FIXTURES / "story"));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(Has(run.out, "is not a chapter id")) << run.out;
}

}  // namespace
