#include "engine/platform/LateAssets.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/Files.h"

namespace engine {

namespace {

constexpr std::size_t kMaxListBytes = 1 << 20;

struct LateList {
    std::filesystem::path assets;  // the folder the list was read for
    bool read = false;
    std::vector<std::string> files;
    std::size_t arrived = 0;  // files[0, arrived) are known to be there
};

LateList& List() {
    static LateList list;
    const std::filesystem::path& assets = Files::AssetsDir();
    if (!list.read || list.assets != assets) {
        list = LateList{assets, true, {}, 0};
        const FileRead read = Files::Read(Files::AssetPath("late-assets.txt"), kMaxListBytes);
        if (read.text) {
            std::size_t start = 0;
            const std::string& text = *read.text;
            while (start < text.size()) {
                std::size_t end = text.find('\n', start);
                if (end == std::string::npos) {
                    end = text.size();
                }
                std::string line = text.substr(start, end - start);
                if (!line.empty() && line.back() == '\r') {
                    line.pop_back();
                }
                if (!line.empty()) {
                    list.files.push_back(std::move(line));
                }
                start = end + 1;
            }
        }
    }
    return list;
}

}  // namespace

bool LateAssets::Pending(std::string_view relative) {
    const LateList& list = List();
    const bool listed =
        std::find(list.files.begin(), list.files.end(), relative) != list.files.end();
    return listed && !Files::IsFile(Files::AssetPath(relative));
}

bool LateAssets::AnyPending() {
    // The files arrive together, so the first one still missing is where to look again.
    LateList& list = List();
    while (list.arrived < list.files.size() &&
           Files::IsFile(Files::AssetPath(list.files[list.arrived]))) {
        ++list.arrived;
    }
    return list.arrived < list.files.size();
}

}  // namespace engine
