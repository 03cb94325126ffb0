#include "engine/platform/Device.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/platform/Log.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace engine {

namespace {

struct DeviceState {
    std::string systemLanguage;
    std::optional<std::chrono::system_clock::time_point> fixedNow;
    bool editor = false;
    std::function<bool(const std::string&)> urlOpener;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

std::mt19937 SeededFromTheClock() {
    std::random_device device;
    const auto ticks = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    std::seed_seq seed{device(), device(), static_cast<std::uint32_t>(ticks),
                       static_cast<std::uint32_t>(ticks >> 32)};
    return std::mt19937(seed);
}

std::mt19937& Engine() {
    static std::mt19937 engine = SeededFromTheClock();
    return engine;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

// Only web addresses reach the browser: other schemes (file:, javascript:, custom handlers)
// could open local files or programs. Characters that never belong in an address are refused
// too, so the text is one well-formed argument.
bool IsWebAddress(std::string_view url) {
    constexpr std::size_t kMaxLength = 8192;
    if (url.size() > kMaxLength) {
        return false;
    }
    std::size_t hostStart = 0;
    if (StartsWithNoCase(url, "https://")) {
        hostStart = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        hostStart = 7;
    } else {
        return false;
    }
    if (hostStart >= url.size() || std::strchr("/?#@:", url[hostStart]) != nullptr) {
        return false;
    }
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F || std::strchr("\"<>\\`", c) != nullptr) {
            return false;
        }
    }
    return true;
}

// A refused address is outside input: shown cut short and with control characters masked so it
// cannot forge lines in the log.
std::string Printable(std::string_view text) {
    constexpr std::size_t kShown = 200;
    std::string out(text.substr(0, kShown));
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            c = '?';
        }
    }
    if (text.size() > kShown) {
        out += "...";
    }
    return out;
}

#ifdef __EMSCRIPTEN__
// In the browser a link opens in a new tab that gets no handle back to the game's page (so
// the browser tells the page nothing, not even a blocked pop-up). The address travels as a
// string argument, never as script text.
EM_JS(void, OpenInNewTab, (const char* url),
      { window.open(UTF8ToString(url), "_blank", "noopener,noreferrer"); });

bool SpawnBrowser(const std::string& url) {
    OpenInNewTab(url.c_str());
    return true;
}
#else
bool SpawnBrowser(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int result = ::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (result != 0) {
        Log::Error("Could not start xdg-open: " + std::string(std::strerror(result)));
        return false;
    }
    // The opener may outlive the call by a long time; a detached waiter reaps it whenever it
    // ends so no zombie is left, without blocking the game.
    std::thread([pid] {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}
#endif

}  // namespace

const std::string& Device::SystemLanguage() {
    return State().systemLanguage;
}

void Device::SetSystemLanguage(std::string code) {
    // Backends may hand over a locale ("ru_RU.UTF-8", "en-GB"): keep the language part only.
    const std::size_t end = code.find_first_of("_-.@");
    if (end != std::string::npos) {
        code.resize(end);
    }
    for (char& c : code) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // "C" and "POSIX" name no language.
    if (code == "c" || code == "posix") {
        code.clear();
    }
    State().systemLanguage = std::move(code);
}

std::chrono::system_clock::time_point Device::Now() {
    const auto& fixed = State().fixedNow;
    return fixed ? *fixed : std::chrono::system_clock::now();
}

LocalDateTime Device::LocalNow() {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(Now());
    std::tm local{};
    localtime_r(&seconds, &local);
    LocalDateTime result;
    result.year = local.tm_year + 1900;
    result.month = local.tm_mon + 1;
    result.day = local.tm_mday;
    result.hour = local.tm_hour;
    result.minute = local.tm_min;
    result.second = local.tm_sec;
    return result;
}

void Device::SetNowForTests(std::optional<std::chrono::system_clock::time_point> fixed) {
    State().fixedNow = fixed;
}

std::mt19937& Device::Random() {
    return Engine();
}

void Device::SeedRandom(std::uint32_t seed) {
    Engine().seed(seed);
}

bool Device::CanQuit() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return true;
#endif
}

bool Device::IsEditor() {
    return State().editor;
}

void Device::SetEditor(bool editor) {
    State().editor = editor;
}

bool Device::OpenUrl(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Warning("Refused to open a link that is not a web address: " + Printable(url));
        return false;
    }
    const auto& opener = State().urlOpener;
    return opener ? opener(url) : SpawnBrowser(url);
}

void Device::SetUrlOpenerForTests(std::function<bool(const std::string&)> opener) {
    State().urlOpener = std::move(opener);
}

namespace {

// Apart from the rest of the device's state: the raiser is called from other threads.
std::mutex& RaiserLock() {
    static std::mutex lock;
    return lock;
}

std::function<void()>& Raiser() {
    static std::function<void()> raiser;
    return raiser;
}

}  // namespace

void Device::RaiseWindow() {
    std::lock_guard<std::mutex> hold(RaiserLock());
    if (Raiser()) {
        Raiser()();
    }
}

void Device::SetWindowRaiser(std::function<void()> raiser) {
    std::lock_guard<std::mutex> hold(RaiserLock());
    Raiser() = std::move(raiser);
}

}  // namespace engine
