#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// Plain lines to stderr and, once a file is opened, to the log file in the data folder.
class Log {
public:
    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);
    static void Write(LogLevel level, std::string_view line);

    static void OpenFile(const std::filesystem::path& file);
    static void CloseFile();
    static void SetStderrEnabled(bool enabled);
    // One observer that sees every line (tests capture logs with it); empty to remove.
    static void SetObserver(std::function<void(LogLevel, std::string_view)> observer);
};

}  // namespace engine
