#include "engine/platform/FileWatch.h"

#include <algorithm>

namespace engine {

FileWatch::FileWatch(std::filesystem::path watched, std::vector<std::string> endings)
    : folder(std::move(watched)), extensions(std::move(endings)), known(Scan()) {}

std::map<std::filesystem::path, FileWatch::Stamp> FileWatch::Scan() const {
    std::map<std::filesystem::path, Stamp> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        const bool wanted = std::any_of(extensions.begin(), extensions.end(), [&](const auto& e) {
            return name.size() > e.size() && name.ends_with(e);
        });
        // A file being written is saved beside and renamed over: temporaries start with ".".
        if (!wanted || name.starts_with(".") || !it->is_regular_file(error)) {
            continue;
        }
        Stamp stamp;
        stamp.time = it->last_write_time(error);
        stamp.size = it->file_size(error);
        if (!error) {
            files.emplace(it->path(), stamp);
        }
        error.clear();
    }
    return files;
}

std::vector<std::filesystem::path> FileWatch::Poll() {
    std::map<std::filesystem::path, Stamp> now = Scan();
    std::vector<std::filesystem::path> changed;
    for (const auto& [path, stamp] : now) {
        const auto it = known.find(path);
        if (it == known.end() || !(it->second == stamp)) {
            changed.push_back(path);
        }
    }
    for (const auto& [path, stamp] : known) {
        if (!now.contains(path)) {
            changed.push_back(path);
        }
    }
    std::sort(changed.begin(), changed.end());
    known = std::move(now);
    return changed;
}

}  // namespace engine
