#include "engine/platform/Log.h"

#include <unistd.h>
#include <chrono>

#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>
#include <utility>

#include "engine/platform/Files.h"

namespace engine {

namespace {

// The mutex guards every other field. A null file means that no log file is open.
struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool stderrEnabled = true;
    std::function<void(LogLevel, std::string_view)> observer;
};

LogState& State() {
    // Never destroyed: objects torn down at exit may still log.
    static LogState* state = new LogState();
    return *state;
}

const char* LevelTag(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "[info]";
        case LogLevel::Warning:
            return "[warning]";
        case LogLevel::Error:
            return "[error]";
    }
    // Reached only by a value outside the enumerators, which is logged as information.
    return "[info]";
}

// The real wall clock, not Device::Now(): tests pin the game's clock, but a log must show when
// things actually happened.
std::string TimeStamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    // localtime_r fills a local struct, so threads logging at once do not share a buffer as they
    // would with localtime.
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(millis));
    return text;
}

}  // namespace

void Log::Info(std::string_view line) {
    Write(LogLevel::Info, line);
}
void Log::Warning(std::string_view line) {
    Write(LogLevel::Warning, line);
}
void Log::Error(std::string_view line) {
    Write(LogLevel::Error, line);
}

void Log::Write(LogLevel level, std::string_view raw) {
    // One event, one line: texts from files (a save's chapter id, a node's text) may carry line
    // breaks or terminal escapes, which would forge lines or act on the terminal.
    std::string line;
    line.reserve(raw.size());
    for (const char c : raw) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            line += c;
        } else if (c == '\n') {
            line += "\\n";
        } else if (c == '\t') {
            line += "\\t";
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            line += "\\x";
            line += kHex[byte >> 4];
            line += kHex[byte & 0xF];
        }
    }
    std::string text = TimeStamp();
    text += ' ';
    text += LevelTag(level);
    text += ' ';
    text.append(line);
    text += '\n';

    LogState& state = State();
    std::function<void(LogLevel, std::string_view)> observer;
    {
        std::lock_guard lock(state.mutex);
        if (state.stderrEnabled) {
            std::fwrite(text.data(), 1, text.size(), stderr);
        }
        if (state.file != nullptr) {
            std::fwrite(text.data(), 1, text.size(), state.file);
            // Flushed line by line so the file tells the story up to a crash.
            std::fflush(state.file);
        }
        observer = state.observer;
    }
    // Called outside the lock so an observer may log in turn.
    if (observer) {
        observer(level, line);
    }
}

void Log::OpenFile(const std::filesystem::path& file) {
    LogState& state = State();
    // A pipe or a link in the log's place is refused (Files says why), never waited on or followed.
    const int fd = Files::OpenForAppend(file);
    std::FILE* opened = fd >= 0 ? ::fdopen(fd, "a") : nullptr;
    if (fd >= 0 && opened == nullptr) {
        ::close(fd);
    }
    {
        std::lock_guard lock(state.mutex);
        if (state.file != nullptr) {
            std::fclose(state.file);
        }
        state.file = opened;
    }
    if (opened == nullptr) {
        Error("Could not open the log file " + file.string());
    }
}

void Log::CloseFile() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.file != nullptr) {
        std::fclose(state.file);
        state.file = nullptr;
    }
}

void Log::SetStderrEnabled(bool enabled) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.stderrEnabled = enabled;
}

// A line already being delivered on another thread may still reach the previous observer after
// this returns.
void Log::SetObserver(std::function<void(LogLevel, std::string_view)> observer) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.observer = std::move(observer);
}

}  // namespace engine
