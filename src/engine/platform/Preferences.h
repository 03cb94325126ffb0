#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The per-user preference store: ints, floats and texts by key, kept in one JSON file in the
// data folder. Changes stay in memory until Flush() (or Open() of another file) writes them
// atomically. A damaged file is moved aside and the store starts empty.
class Preferences {
public:
    // Binds the store to a file and loads it; an absent file is an empty store. Pending changes
    // are written to the previous file first. Never throws.
    static void Open(std::filesystem::path file);
    static const std::filesystem::path& FilePath();
    // Why the bound file exists but could not be read ("Permission denied"), else empty. Such a
    // file is left untouched: the store works in memory and Flush() writes nothing.
    static std::string UnreadableReason();
    // Where the bound file was moved because it was damaged (the file itself when it could not
    // move), else empty.
    static std::filesystem::path DamagedCopy();
    // Forgets everything in memory without writing (tests).
    static void ResetForTests();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    // NaN and infinities are refused (logged): the file could not hold them.
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the store if it changed; returns false (and logs) when the write failed.
    static bool Flush();
    // Called with the system's reason each time a write fails (the game tells the player).
    static void SetWriteFailureObserver(std::function<void(const std::string& reason)> observer);
};

}  // namespace engine
