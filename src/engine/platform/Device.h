#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>

namespace engine {

struct LocalDateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// Facts about the device the game runs on. The SDL backend fills in what only it knows.
class Device {
public:
    // Lower-case ISO 639-1 code of the system language ("ru", "en", "be", "uk"...); empty when
    // no language is known.
    static const std::string& SystemLanguage();
    static void SetSystemLanguage(std::string code);

    // Wall-clock time; tests may pin it.
    static std::chrono::system_clock::time_point Now();
    static LocalDateTime LocalNow();
    static void SetNowForTests(std::optional<std::chrono::system_clock::time_point> fixed);

    // The game's random source; time-seeded unless a test seeds it.
    static std::mt19937& Random();
    static void SeedRandom(std::uint32_t seed);

    // Whether the game can end its own process: a browser page cannot close its tab, so there
    // the game offers no way out of its own.
    static bool CanQuit();

    // Whether the game runs as the desktop editor (--editor).
    static bool IsEditor();
    static void SetEditor(bool editor);

    // Opens a web address in the browser without going through a shell. Only http(s) addresses
    // are opened. Tests may replace the opener.
    static bool OpenUrl(const std::string& url);
    static void SetUrlOpenerForTests(std::function<bool(const std::string&)> opener);

    // Brings the game's window to the front (the player clicked one of its notifications).
    // Safe to call from any thread; does nothing until the backend installs its raiser, which
    // must be safe from any thread too.
    static void RaiseWindow();
    static void SetWindowRaiser(std::function<void()> raiser);
};

}  // namespace engine
