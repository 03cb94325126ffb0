#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path FIXTURES = fs::path(CHATQUEST_SOURCE_DIR) / "tests" / "fixtures" / "lint";
const fs::path TOOL = fs::path(CHATQUEST_BINARY_DIR) / "chatquest-story";

// Reads in binary mode so the comparison is byte for byte. A file that cannot be opened gives an
// empty string, which the caller has to check for.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct LintRun {
    std::string out;
    int exitCode = -1;
};

// Runs the real tool, as a writer would.
LintRun Lint(const fs::path& assets) {
    // Errors are merged into the normal output, so the expected text covers both streams.
    const std::string command =
        "'" + TOOL.string() + "' lint --assets '" + assets.string() + "' 2>&1";
    LintRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A copy of the clean story with one fault folder laid over it.
class StoryLint : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "chatquest-lint-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        assets = pattern;
        // This copy is not recursive: files in subfolders of the clean fixture would not be
        // brought along.
        fs::copy(FIXTURES / "clean", assets);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(assets, ignored);
    }
    // Copies just the JSON files, so expected.txt stays out of the linted folder. Files of the
    // same name are replaced and the rest remain clean.
    void Overlay(const std::string& fault) const {
        for (const auto& entry : fs::directory_iterator(FIXTURES / fault)) {
            if (entry.path().extension() == ".json") {
                fs::copy_file(entry.path(), assets / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
            }
        }
    }
    fs::path assets;
};

TEST_P(StoryLint, ReportsExactlyTheFixturesFindings) {
    // Stops with the tool's path if it has not been built, which is clearer than a mismatch
    // against a shell error.
    ASSERT_TRUE(fs::exists(TOOL)) << TOOL;
    const std::string fault = GetParam();
    Overlay(fault);
    const std::string expected = ReadAll(FIXTURES / fault / "expected.txt");
    // Guards against a missing or empty expected.txt, which ReadAll does not tell apart.
    ASSERT_FALSE(expected.empty());
    const LintRun run = Lint(assets);
    EXPECT_EQ(run.out, expected);
    // The expected exit code is derived from the summary line, which may be the first line or
    // follow the findings. Warnings alone give 0. "lint: 10 errors" does not match, because the
    // text before the zero must be exactly "lint: ".
    EXPECT_EQ(run.exitCode, expected.find("\nlint: 0 errors") != std::string::npos ||
                                    expected.starts_with("lint: 0 errors")
                                ? 0
                                : 1);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, StoryLint,
                         ::testing::Values("clean", "player-texts", "no-text", "missing-next",
                                           "cut-off-branch", "missing-start", "duplicate-id",
                                           "missing-string", "unknown-tag", "minigame-extra",
                                           "ending-extra", "endings-catalogue", "milestone-missing",
                                           "load-error", "warnings-only", "invalid-json",
                                           "invalid-strings", "unknown-members"),
                         [](const auto& param) {
                             // "player-texts" is PlayerTexts.
                             std::string name;
                             bool upper = true;
                             for (const char c : std::string(param.param)) {
                                 if (c == '-') {
                                     upper = true;
                                 } else {
                                     name += upper ? static_cast<char>(std::toupper(c)) : c;
                                     upper = false;
                                 }
                             }
                             return name;
                         });

// Reuses the setup for plain TEST_F tests. GetParam must not be called here, since these tests
// have no parameter.
class StoryLintFiles : public StoryLint {};

TEST_F(StoryLintFiles, MissingFilesAreErrors) {
    fs::remove(assets / "DLC_02.json");
    LintRun run = Lint(assets);
    EXPECT_EQ(run.out, "DLC_02.json: the file cannot be read\nlint: 1 error, 0 warnings\n");
    EXPECT_EQ(run.exitCode, 1);

    // DLC_02.json is still absent, yet a single error is expected: without the string table, the
    // chapters are not reported on.
    fs::remove(assets / "Strings.json");
    run = Lint(assets);
    EXPECT_EQ(run.out, "Strings.json: the file cannot be read\nlint: 1 error, 0 warnings\n");
    EXPECT_EQ(run.exitCode, 1);
}

}  // namespace
