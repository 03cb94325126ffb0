#include "engine/platform/Device.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/platform/PlatformFixture.h"

namespace {

using engine::Device;
using engine::LogLevel;
namespace fs = std::filesystem;

class DeviceTest : public platformtest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        const char* path = std::getenv("PATH");
        // A std::string must not be built from a null pointer, which getenv returns for an unset
        // variable.
        savedPath = path != nullptr ? path : "";
    }
    void TearDown() override {
        setenv("PATH", savedPath.c_str(), 1);
        PlatformTest::TearDown();
    }

    // Puts an executable "xdg-open" script first on PATH.
    void InstallOpenerStub(const std::string& script) {
        const fs::path bin = dir / "bin";
        fs::create_directories(bin);
        WriteBytes(bin / "xdg-open", script);
        // A PATH search passes over files without the execute bit.
        fs::permissions(bin / "xdg-open", fs::perms::owner_all);
        // The old PATH stays behind the new entry, so the script itself can still find commands
        // such as mv.
        setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);
    }

    // Children of this process that are left as zombies.
    static int Zombies() {
        int count = 0;
        const std::string self = std::to_string(getpid());
        for (const auto& entry : fs::directory_iterator("/proc")) {
            std::ifstream in(entry.path() / "stat");
            std::string line;
            // Entries of /proc that are not processes have no readable stat file, and a process
            // may end between listing and reading; both are skipped.
            if (!std::getline(in, line)) {
                continue;
            }
            // The command name is in parentheses and may hold spaces: parse after it.
            const auto close = line.rfind(')');
            if (close == std::string::npos) {
                continue;
            }
            // For "12 (a b) Z 7 ..." the last parenthesis plus two characters leads to "Z 7", the
            // state and the parent id.
            std::istringstream rest(line.substr(close + 2));
            std::string state, parent;
            rest >> state >> parent;
            count += state == "Z" && parent == self ? 1 : 0;
        }
        return count;
    }

    std::string savedPath;
};

TEST_F(DeviceTest, OpenUrlPassesOnlyWebAddressesToTheOpener) {
    std::vector<std::string> opened;
    // Stands in for the real opener, so no process starts and an empty list proves that nothing
    // was passed on.
    Device::SetUrlOpenerForTests([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    const std::vector<std::string> refused = {
        "file:///etc/passwd",
        "; rm -rf ~",
        "https://example.com/; rm -rf ~",
        "https://example.com/\"$(reboot)\"",
        "https://example.com/\n[error] forged line",
        "javascript:alert(1)",
        "ftp://example.com/",
        "mailto:someone@example.com",
        "httpx://example.com",
        "http://",
        "https:///etc/passwd",
        "--help",
        "",
    };
    for (const std::string& url : refused) {
        EXPECT_FALSE(Device::OpenUrl(url)) << url;
    }
    EXPECT_TRUE(opened.empty());
    EXPECT_NE(FindLog(LogLevel::Warning, "file:///etc/passwd"), "");
    // One refused address holds a line break. Written to the log as it is, its tail would look
    // like a separate entry.
    for (const platformtest::LogLine& line : logs) {
        EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
    }

    const std::vector<std::string> accepted = {
        "https://play.example.com/store/apps/details?id=com.example.game&hl=ru#top",
        "HTTP://Example.com",
        "http://127.0.0.1:8080/a(b)",
    };
    for (const std::string& url : accepted) {
        EXPECT_TRUE(Device::OpenUrl(url)) << url;
    }
    // Addresses arrive in order and unaltered; the upper-case scheme is accepted but not
    // rewritten.
    EXPECT_EQ(opened, accepted);
}

TEST_F(DeviceTest, OpenUrlRunsXdgOpenWithTheAddressAsOneArgumentAndReapsIt) {
    const fs::path record = dir / "args.txt";
    // The script writes to a .part file and then renames it, so the waiting loop below never sees
    // a half-written record.
    InstallOpenerStub("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + record.string() +
                      ".part'\nmv '" + record.string() + ".part' '" + record.string() + "'\n");
    // Shell syntax inside a valid address must arrive untouched: no shell runs it.
    const std::string url = "https://example.com/?q=$(id)&r=a;b|c*";
    ASSERT_TRUE(Device::OpenUrl(url));

    // OpenUrl does not wait for the script to finish, so the test polls. Both loops share this one
    // limit of ten seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(record) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(fs::exists(record));
    // The leading 1 is the script's argument count, so the address was not split at its special
    // characters.
    EXPECT_EQ(ReadBytes(record), "1|" + url);

    // The script may exit slightly after its record appears, and collecting it can take a moment
    // longer.
    while (Zombies() > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(Zombies(), 0);
}

TEST_F(DeviceTest, OpenUrlWithoutXdgOpenFailsAndLogs) {
    // With an empty directory as the entire PATH, even an installed xdg-open cannot be found.
    fs::create_directories(dir / "empty");
    setenv("PATH", (dir / "empty").c_str(), 1);
    EXPECT_FALSE(Device::OpenUrl("https://example.com/"));
    EXPECT_NE(FindLog(LogLevel::Error, "xdg-open"), "");
}

TEST_F(DeviceTest, SystemLanguageKeepsTheLowerCaseLanguageOnly) {
    // Everything from the first "_", "-", "." or "@" is cut off. C and POSIX name locales without
    // a language, so they give an empty result.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ru", "ru"},    {"RU", "ru"},          {"ru_RU.UTF-8", "ru"},
        {"en-GB", "en"}, {"be_BY@latin", "be"}, {"C", ""},
        {"C.UTF-8", ""}, {"POSIX", ""},         {"", ""},
    };
    for (const auto& [given, expected] : cases) {
        Device::SetSystemLanguage(given);
        EXPECT_EQ(Device::SystemLanguage(), expected) << given;
    }
    Device::SetSystemLanguage("");
}

TEST_F(DeviceTest, LocalNowFollowsThePinnedClockInLocalTime) {
    const platformtest::ScopedTimeZone zone("UTC-3");  // POSIX sign: three hours east of UTC
    Device::SetNowForTests(std::chrono::system_clock::from_time_t(1700000000));  // 22:13:20 UTC
    const engine::LocalDateTime local = Device::LocalNow();
    EXPECT_EQ(local.year, 2023);
    EXPECT_EQ(local.month, 11);
    EXPECT_EQ(local.day, 15);
    EXPECT_EQ(local.hour, 1);
    EXPECT_EQ(local.minute, 13);
    EXPECT_EQ(local.second, 20);
}

}  // namespace
