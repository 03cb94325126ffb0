#include "save/BaseSave.h"

#include <cstring>
#include <exception>
#include <map>
#include <optional>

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

namespace {

// Whether each save file of this run may be written: one that exists but cannot be read may hold
// the player's progress, so nothing is written over it until the next start.
std::map<std::filesystem::path, bool>& Writable() {
    static std::map<std::filesystem::path, bool> files;
    return files;
}

}  // namespace

engine::Event<const SaveProblem&>& BaseSave::OnProblem() {
    static engine::Event<const SaveProblem&> event;
    return event;
}

void BaseSave::ResetForTests() {
    Writable().clear();
}

std::optional<std::string> BaseSave::ReadFile(const std::filesystem::path& file) const {
    engine::FileRead read = engine::Files::Read(file);
    const bool unreadable = !read.text && read.problem != engine::FileRead::Problem::Missing;
    Writable()[file] = !unreadable;
    if (unreadable) {
        engine::Log::Error("Save " + GetSaveFileName() + " exists but cannot be read (" +
                           read.Reason() + "); it is left as it is and not written in this run");
        OnProblem().Invoke(
            SaveProblem{SaveProblem::Kind::Unreadable, file, read.Reason(), read.error});
    }
    return std::move(read.text);
}

bool BaseSave::Save() const {
    const std::filesystem::path file = GetPathToGameSaveFile();
    // A file never read in this run is looked at once before it is replaced.
    auto known = Writable().find(file);
    if (known == Writable().end()) {
        ReadFile(file);
        known = Writable().find(file);
    }
    if (!known->second)
        return false;
    int error = 0;
    if (engine::Files::WriteAtomic(file, ToJsonText(), &error))
        return true;
    OnProblem().Invoke(
        SaveProblem{SaveProblem::Kind::WriteFailed, file, std::strerror(error), error});
    return false;
}

bool BaseSave::Load() {
    const std::filesystem::path file = GetPathToGameSaveFile();
    const std::optional<std::string> text = ReadFile(file);
    if (!text)
        return false;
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
