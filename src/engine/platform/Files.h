#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The steps of file access that tests can make fail.
enum class FileStep { OpenForRead, OpenForWrite, Write, Sync, Rename };

// The read-only asset folder and the writable per-user data folder, and whole-file access.
// Every write is crash-safe: a temporary file in the same folder, flushed, then renamed.
class Files {
public:
    static void SetAssetsDir(std::filesystem::path dir);
    static const std::filesystem::path& AssetsDir();
    static std::filesystem::path AssetPath(std::string_view relative);

    static void SetDataDir(std::filesystem::path dir);
    static const std::filesystem::path& DataDir();
    static std::filesystem::path DataPath(std::string_view relative);

    // The whole file as UTF-8 text; a leading byte-order mark (UTF-8, or UTF-16 which is
    // converted) is dropped. Nothing when the file is missing or unreadable.
    static std::optional<std::string> ReadText(const std::filesystem::path& path);

    // Atomic whole-file write; creates missing parent folders. A failure is logged and returns
    // false, never swallowed.
    static bool WriteAtomic(const std::filesystem::path& path, std::string_view text);

    static bool Exists(const std::filesystem::path& path);  // file or folder
    static bool IsFile(const std::filesystem::path& path);
    static bool IsDirectory(const std::filesystem::path& path);
    static bool CreateDirectories(const std::filesystem::path& path);
    // A file or an empty folder; true when nothing is left there (already absent included).
    static bool Delete(const std::filesystem::path& path);

    // Keeps a damaged file beside itself as "<name>.damaged-<time>"; returns the new path, or an
    // empty path when the move failed (logged).
    static std::filesystem::path MoveAside(const std::filesystem::path& path);

    // Tests only: the next `times` calls of `step` fail with `error` as if the system had refused
    // them (every call while `times` is negative), so error paths run even as root.
    static void FailForTests(FileStep step, int error, int times = 1);
    static void ClearFailuresForTests();
};

}  // namespace engine
