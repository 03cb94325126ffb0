#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace game {

// Something about the player's progress they must be told: a save that exists but cannot be
// read, or a save that could not be written.
struct SaveProblem {
    enum class Kind { Unreadable, WriteFailed };
    Kind kind = Kind::Unreadable;
    std::filesystem::path file;
    std::string reason;  // "Permission denied", "No space left on device"
    int error = 0;       // the system's error of a failed write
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

    // True when the file existed and the record now holds its values. False when there is no
    // file; when the file was damaged (moved aside, kept, never deleted, and logged); or when it
    // exists but cannot be read (logged and reported; it is then left untouched and never
    // written over in this run). The record stays as it was.
    bool Load();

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
};

}  // namespace game
