#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace game {

// Common base of the three save records: owns the file location, writes the whole record as
// JSON and hands the text read back to the record's own loader.
class BaseSave {
public:
    virtual ~BaseSave() = default;

    // Clears the progress the record holds; what that means is the record's own business.
    virtual void ResetProgress() = 0;

    // Rewrites the whole file crash-safely (temporary file, flush, rename). Returns false when the
    // write failed; the failure is logged.
    bool Save() const;

    // True when the file existed and the record now holds its values. False when there is no
    // file, or when the file was damaged: a damaged file is moved aside (kept, never deleted) and
    // logged, and the record stays as it was.
    bool Load();

    static std::filesystem::path GetPathToGameSaveFolder();
    std::filesystem::path GetPathToGameSaveFile() const;

protected:
    // Fills this record from `json`. Throws SaveFormatError when the text is not JSON or not of
    // the record's shape; the record is only changed when the whole text was accepted.
    virtual bool DoLoad(std::string_view json) = 0;
    virtual std::string GetSaveFileName() const = 0;
    // The record as pretty-printed JSON text, members in file-format order.
    virtual std::string ToJsonText() const = 0;
};

}  // namespace game
