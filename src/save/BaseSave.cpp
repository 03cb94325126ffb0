/*
 * Stores a save record as one file in the "Saves" data folder and reads it back. Saving writes the
 * text from the record's ToJsonText; loading passes the file's text to its DoLoad, whose
 * SaveFormatError is turned into a false result here. The file name comes from the record too, so
 * each kind of record needs its own.
 */
#include "save/BaseSave.h"

#include <exception>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "save/SaveJson.h"

namespace game {

std::filesystem::path BaseSave::GetPathToGameSaveFolder() {
    return engine::Files::DataPath("Saves");
}

std::filesystem::path BaseSave::GetPathToGameSaveFile() const {
    return GetPathToGameSaveFolder() / GetSaveFileName();
}

bool BaseSave::Save() const {
    return engine::Files::WriteAtomic(GetPathToGameSaveFile(), ToJsonText());
}

bool BaseSave::Load() {
    const std::filesystem::path file = GetPathToGameSaveFile();
    if (!engine::Files::IsFile(file))
        return false;
    std::optional<std::string> text = engine::Files::ReadText(file);
    if (!text) {
        engine::Log::Error("Save " + GetSaveFileName() + " could not be read; starting it fresh");
        return false;
    }
    try {
        return DoLoad(*text);
    } catch (const SaveFormatError& error) {
        // A damaged save must not stop the game: keep the file for inspection, start fresh.
        const std::filesystem::path kept = engine::Files::MoveAside(file);
        engine::Log::Error("Save " + GetSaveFileName() + " is damaged (" + error.what() +
                           "); kept as " +
                           (kept.empty() ? std::string("<not moved>") : kept.filename().string()) +
                           ", starting it fresh");
        return false;
    }
}

}  // namespace game
