#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The steps of file access that tests can make fail.
enum class FileStep { OpenForRead, OpenForWrite, Write, Sync, Rename };

// Whether a write waits for the disk. Unsynced writes survive the process being killed (the
// system holds the bytes) but not a power cut; they suit a copy that a synced file backs.
enum class FileSync { Synced, Unsynced };

// What reading a whole file found.
struct FileRead {
    enum class Problem { None, Missing, NotAFile, Unreadable, TooLarge };

    std::optional<std::string> text;  // set exactly when Problem::None
    Problem problem = Problem::None;
    int error = 0;  // the system's error of an unreadable file

    // "no such file", "not a regular file", "larger than any file the game writes", or the
    // system's message ("Permission denied").
    std::string Reason() const;
};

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
    // The same, saying why not. Only regular files are read, and opening never blocks: a pipe or
    // device in a file's place is refused instead of waited on. A file over `maxBytes` is
    // refused as TooLarge without being read.
    static FileRead Read(const std::filesystem::path& path,
                         std::size_t maxBytes = static_cast<std::size_t>(-1));

    // Atomic whole-file write; creates missing parent folders. A failure is logged and returns
    // false, never swallowed; `error` then holds the system's error.
    static bool WriteAtomic(const std::filesystem::path& path, std::string_view text,
                            int* error = nullptr, FileSync sync = FileSync::Synced);

    // Opens a file of the data folder to append lines to: without blocking, without following a
    // link, and only a regular file (created when missing). -1 (logged, with the reason in
    // `error`) for anything else, so a pipe or a link planted in its place neither hangs the
    // game nor sends its lines elsewhere.
    static int OpenForAppend(const std::filesystem::path& path, int* error = nullptr);
    // Appends all of `text` to a descriptor from OpenForAppend; false when the system refused.
    static bool Append(int fd, std::string_view text);

    // Removes the temporary files that writes killed midway left in `folder` (our own naming
    // only: ".<name>.tmp-XXXXXX"); returns how many went.
    static int RemoveStaleTemporaries(const std::filesystem::path& folder);

    static bool Exists(const std::filesystem::path& path);  // file or folder
    static bool IsFile(const std::filesystem::path& path);
    static bool IsDirectory(const std::filesystem::path& path);
    static bool CreateDirectories(const std::filesystem::path& path);
    // A file or an empty folder; true when nothing is left there (already absent included).
    static bool Delete(const std::filesystem::path& path);

    // Keeps a damaged file beside itself as "<name>.damaged-<time>"; returns the new path, or an
    // empty path when the move failed (logged).
    static std::filesystem::path MoveAside(const std::filesystem::path& path);
    // Keeps the file as it is now under the same kind of name (that of `namedAs` when given),
    // leaving it in place, so that a write that replaces it next leaves the old one beside it;
    // returns the copy's path, or an empty path when no copy could be made (logged).
    static std::filesystem::path KeepCopy(const std::filesystem::path& path,
                                          const std::filesystem::path& namedAs = {});

    // Tests only: the next `times` calls of `step` (on the file `only`, or on any file) fail with
    // `error` as if the system had refused them (every call while `times` is negative), so error
    // paths run even as root.
    static void FailForTests(FileStep step, int error, int times = 1,
                             std::filesystem::path only = {});
    static void ClearFailuresForTests();
};

}  // namespace engine
