#include "save/BaseSave.h"

#include <cstring>
#include <exception>
#include <map>
#include <optional>
#include <system_error>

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

std::filesystem::path BaseSave::LatestPath() const {
    return GetPathToGameSaveFolder() / (GetSaveFileName() + ".latest");
}

namespace {

// Whether each save file of this run may be written: one that exists but cannot be read may hold
// the player's progress, so it is neither read again nor written over until the next start.
std::map<std::filesystem::path, bool>& Writable() {
    static std::map<std::filesystem::path, bool> files;
    return files;
}

bool KnownUnreadable(const std::filesystem::path& file) {
    const auto known = Writable().find(file);
    return known != Writable().end() && !known->second;
}

// Whether `latest` was written after `file`, or `file` is gone.
bool NotOlder(const std::filesystem::path& latest, const std::filesystem::path& file) {
    std::error_code error;
    const auto fileTime = std::filesystem::last_write_time(file, error);
    if (error)
        return true;
    const auto latestTime = std::filesystem::last_write_time(latest, error);
    return !error && latestTime >= fileTime;
}

}  // namespace

engine::Event<const SaveProblem&>& BaseSave::OnProblem() {
    static engine::Event<const SaveProblem&> event;
    return event;
}

void BaseSave::ResetForTests() {
    Writable().clear();
}

bool BaseSave::Decide(const std::filesystem::path& file, const engine::FileRead& read) const {
    const bool unreadable = !read.text && read.problem != engine::FileRead::Problem::Missing &&
                            read.problem != engine::FileRead::Problem::TooLarge;
    Writable()[file] = !unreadable;
    if (unreadable) {
        engine::Log::Error("Save " + GetSaveFileName() + " exists but cannot be read (" +
                           read.Reason() + "); it is left as it is and not written in this run");
        OnProblem().Invoke(
            SaveProblem{SaveProblem::Kind::Unreadable, file, read.Reason(), read.error, {}});
    }
    return !unreadable;
}

std::optional<std::string> BaseSave::ReadFile(const std::filesystem::path& file) const {
    if (KnownUnreadable(file))
        return std::nullopt;  // decided once, and told then
    engine::FileRead read = engine::Files::Read(file, kMaxFileBytes);
    Decide(file, read);
    return std::move(read.text);
}

bool BaseSave::MayWrite(const std::filesystem::path& file) const {
    // A file never read in this run is looked at once before it is replaced.
    auto known = Writable().find(file);
    if (known == Writable().end()) {
        ReadFile(file);
        known = Writable().find(file);
    }
    return known->second;
}

bool BaseSave::Save() const {
    const std::filesystem::path file = GetPathToGameSaveFile();
    if (!MayWrite(file))
        return false;
    int error = 0;
    if (engine::Files::WriteAtomic(file, ToJsonText(), &error)) {
        // The file now holds everything the latest copy did.
        const std::filesystem::path latest = LatestPath();
        std::error_code ignored;
        if (std::filesystem::exists(std::filesystem::symlink_status(latest, ignored)))
            engine::Files::Delete(latest);
        return true;
    }
    OnProblem().Invoke(
        SaveProblem{SaveProblem::Kind::WriteFailed, file, std::strerror(error), error, {}});
    return false;
}

bool BaseSave::WriteLatest() const {
    const std::filesystem::path file = GetPathToGameSaveFile();
    if (!MayWrite(file))
        return false;
    int error = 0;
    if (engine::Files::WriteAtomic(LatestPath(), ToJsonText(), &error,
                                   engine::FileSync::Unsynced)) {
        return true;
    }
    OnProblem().Invoke(
        SaveProblem{SaveProblem::Kind::WriteFailed, file, std::strerror(error), error, {}});
    return false;
}

std::filesystem::path BaseSave::KeepCopy() const {
    const std::filesystem::path file = GetPathToGameSaveFile();
    return engine::Files::KeepCopy(loadedFrom.empty() ? file : loadedFrom, file);
}

bool BaseSave::LoadText(const std::filesystem::path& file, const std::string& text) {
    try {
        if (!DoLoad(text))
            return false;
        loadedFrom = file;
        return true;
    } catch (const SaveFormatError& error) {
        if (file == LatestPath()) {
            // Ours alone, and a power cut may tear it: the file it stands beside is whole.
            engine::Log::Warning("Save " + GetSaveFileName() + ": the latest copy is damaged (" +
                                 error.what() + "); the file itself is loaded");
            engine::Files::Delete(file);
            return false;
        }
        // A damaged save must not stop the game: keep the file for inspection, tell the player,
        // start fresh.
        const std::filesystem::path kept = engine::Files::MoveAside(file);
        engine::Log::Error("Save " + GetSaveFileName() + " is damaged (" + error.what() +
                           "); kept as " +
                           (kept.empty() ? std::string("<not moved>") : kept.filename().string()) +
                           ", starting it fresh");
        OnProblem().Invoke(SaveProblem{SaveProblem::Kind::Damaged, file, error.what(), 0, kept});
        return false;
    }
}

bool BaseSave::Load() {
    const std::filesystem::path file = GetPathToGameSaveFile();
    if (KnownUnreadable(file))
        return false;
    const engine::FileRead read = engine::Files::Read(file, kMaxFileBytes);
    if (!Decide(file, read))
        return false;

    // The journal written since the file's last full save, when there is one.
    const std::filesystem::path latest = LatestPath();
    const engine::FileRead newer = engine::Files::Read(latest, kMaxFileBytes);
    if (newer.text && NotOlder(latest, file) && LoadText(latest, *newer.text))
        return true;
    if (!newer.text && newer.problem != engine::FileRead::Problem::Missing) {
        engine::Log::Warning("Save " + GetSaveFileName() + ": the latest copy is passed over (" +
                             newer.Reason() + ")");
    }

    if (read.problem == engine::FileRead::Problem::TooLarge) {
        const std::filesystem::path kept = engine::Files::MoveAside(file);
        engine::Log::Error("Save " + GetSaveFileName() + " is damaged (" + read.Reason() +
                           "); kept as " +
                           (kept.empty() ? std::string("<not moved>") : kept.filename().string()) +
                           ", starting it fresh");
        OnProblem().Invoke(SaveProblem{SaveProblem::Kind::Damaged, file, read.Reason(), 0, kept});
        return false;
    }
    if (!read.text)
        return false;
    return LoadText(file, *read.text);
}

}  // namespace game
