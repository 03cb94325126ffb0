#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace engine {
struct FileRead;
}

namespace game {

// Something about the player's progress they must be told: a save that exists but cannot be
// read, a damaged one that was moved aside, or a save that could not be written.
struct SaveProblem {
    enum class Kind { Unreadable, WriteFailed, Damaged };
    Kind kind = Kind::Unreadable;
    std::filesystem::path file;
    std::string reason;          // "Permission denied", "No space left on device", what is damaged
    int error = 0;               // the system's error of a failed write
    std::filesystem::path kept;  // where a damaged file now is; empty when it could not move
};

// Common base of the three save records: owns the file location, writes the whole record as
// JSON and hands the text read back to the record's own loader.
class BaseSave {
public:
    virtual ~BaseSave() = default;

    // Clears the progress the record holds; what that means is the record's own business.
    virtual void ResetProgress() = 0;

    // Rewrites the whole file crash-safely (temporary file, flush, rename). Returns false when the
    // write failed (logged and reported, the old file kept) or when the file is one this run
    // must not write over.
    bool Save() const;
    // The journal as each bubble lands: the record written beside its file as "<name>.latest"
    // without waiting for the disk, so that a killed process loses at most the bubble on
    // screen. Load() prefers that copy; the next Save() folds it in. False as Save().
    bool WriteLatest() const;
    // Keeps the file last loaded beside itself under the damaged-file naming before this run
    // writes over it (records a story edit dropped); the copy's path, or empty (logged).
    std::filesystem::path KeepCopy() const;

    // True when the file existed and the record now holds its values. False when there is no
    // file; when the file was damaged (moved aside, kept, never deleted, logged and reported);
    // or when it exists but cannot be read (logged and reported; it is then left untouched,
    // never read again and never written over in this run). The record stays as it was.
    bool Load();

    // No save of ours comes near these; a file past them is damaged.
    static constexpr std::size_t kMaxFileBytes = 16u << 20;

    // Every save problem, as it happens.
    static engine::Event<const SaveProblem&>& OnProblem();
    // Forgets the files this run must not write over (tests).
    static void ResetForTests();

    static std::filesystem::path GetPathToGameSaveFolder();
    std::filesystem::path GetPathToGameSaveFile() const;

protected:
    // The file's text; nothing when it is missing or unreadable (logged and reported, and then
    // never written over in this run).
    std::optional<std::string> ReadFile(const std::filesystem::path& file) const;

    // Fills this record from `json`. Throws SaveFormatError when the text is not JSON or not of
    // the record's shape; the record is only changed when the whole text was accepted.
    virtual bool DoLoad(std::string_view json) = 0;
    virtual std::string GetSaveFileName() const = 0;
    // The record as pretty-printed JSON text, members in file-format order.
    virtual std::string ToJsonText() const = 0;

private:
    std::filesystem::path LatestPath() const;
    bool MayWrite(const std::filesystem::path& file) const;
    // Records once per run whether `file` may be written; an unreadable one is logged and told.
    bool Decide(const std::filesystem::path& file, const engine::FileRead& read) const;
    // Tries the text of `file`; a damaged one is moved aside and reported.
    bool LoadText(const std::filesystem::path& file, const std::string& text);

    // The file whose text the record holds: the save or its latest copy.
    std::filesystem::path loadedFrom;
};

}  // namespace game
