#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace engine {

// Notices changes to the files of one folder (not its subfolders) whose names end in one of
// the given extensions, by comparing their modification times and sizes at each poll: no
// system notification service, so it works the same wherever the game runs.
class FileWatch {
public:
    FileWatch(std::filesystem::path folder, std::vector<std::string> extensions);

    // The files added, changed or removed since the last poll (or since the watch was made), in
    // name order.
    std::vector<std::filesystem::path> Poll();

private:
    struct Stamp {
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    std::map<std::filesystem::path, Stamp> Scan() const;

    std::filesystem::path folder;
    std::vector<std::string> extensions;
    std::map<std::filesystem::path, Stamp> known;
};

}  // namespace engine
