#include "engine/ui/Sprite.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <future>
#include <map>
#include <system_error>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

struct SpriteCache {
    IImageLoader* loader = nullptr;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> byName;
    // Decodes started by Prefetch, by sprite name, until their first Load.
    std::map<std::string, std::future<std::shared_ptr<ImageData>>, std::less<>> pending;
};

SpriteCache& Cache() {
    static SpriteCache cache;
    return cache;
}

std::uint64_t NextImageId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// Sprite names come from code and scene data; still, they name files under assets/images only.
bool IsSafeName(std::string_view name) {
    // Backslashes are refused outright, so only forward slashes separate folders. The loop below
    // compares whole path components: "a..b" passes, "a/../b" does not.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) {
        return false;
    }
    std::filesystem::path p{std::string(name)};
    for (const auto& part : p) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

std::string FileOf(std::string_view name) {
    std::string file = "images/" + std::string(name);
    if (std::filesystem::path(file).extension().empty()) {
        file += ".png";
    }
    return file;
}

}  // namespace

float ImageData::AlphaAt(float u, float v) const {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width * height * 4)) {
        return 0.0f;
    }
    int x = std::clamp(static_cast<int>(u * static_cast<float>(width)), 0, width - 1);
    // Rows are stored top to bottom while v points up, hence the flip. With height 4, v = 0 gives
    // 4, clamped to 3, the bottom row.
    int y = std::clamp(static_cast<int>((1.0f - v) * static_cast<float>(height)), 0, height - 1);
    return static_cast<float>(rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3]) / 255.0f;
}

std::shared_ptr<const Sprite> Sprite::Load(std::string_view name, SpriteBorder border) {
    SpriteCache& cache = Cache();
    auto it = cache.byName.find(name);
    if (it != cache.byName.end()) {
        if (!it->second) {
            return nullptr;
        }
        if (it->second->border.left == border.left && it->second->border.right == border.right &&
            it->second->border.top == border.top && it->second->border.bottom == border.bottom) {
            return it->second;
        }
        auto copy = std::make_shared<Sprite>(*it->second);
        copy->border = border;
        return copy;
    }
    std::shared_ptr<const Sprite> result;
    if (!IsSafeName(name)) {
        Log::Error("Sprite name refused: " + std::string(name));
    } else if (!cache.loader) {
        Log::Warning("No image loader for sprite " + std::string(name));
    } else {
        const std::string file = FileOf(name);
        std::shared_ptr<ImageData> image;
        if (auto started = cache.pending.find(name); started != cache.pending.end()) {
            image = started->second.get();
            cache.pending.erase(started);
        } else {
            image = cache.loader->Load(Files::AssetPath(file).string());
        }
        if (image) {
            image->id = NextImageId();
            auto sprite = std::make_shared<Sprite>();
            sprite->name = std::string(name);
            sprite->image = std::move(image);
            sprite->border = border;
            result = sprite;
        } else {
            Log::Warning("Sprite not found: " + file);
        }
    }
    cache.byName.emplace(std::string(name), result);
    return result;
}

std::shared_ptr<const Sprite> Sprite::FromImage(std::string name, std::shared_ptr<ImageData> image,
                                                SpriteBorder border) {
    // Id 0 means not yet numbered. An image used for several sprites keeps its first id.
    if (image && image->id == 0) {
        image->id = NextImageId();
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->image = std::move(image);
    sprite->border = border;
    return sprite;
}

namespace {

class BlankImages : public IImageLoader {
public:
    std::shared_ptr<ImageData> Load(const std::string&) override {
        auto image = std::make_shared<ImageData>();
        image->width = image->height = 1;
        // Opaque, so that an image which only catches taps on its visible pixels still catches
        // them over its whole rectangle.
        image->rgba.assign(4, 255);
        return image;
    }
};

}  // namespace

void Sprite::Prefetch(const std::vector<std::string>& names) {
#ifndef __EMSCRIPTEN__
    SpriteCache& cache = Cache();
    for (const std::string& name : names) {
        if (!cache.loader || !IsSafeName(name) || cache.byName.count(name) != 0 ||
            cache.pending.count(name) != 0) {
            continue;
        }
        // The loader decodes a file into memory of its own and touches nothing else shared.
        try {
            cache.pending.emplace(
                name,
                std::async(std::launch::async,
                           [loader = cache.loader, path = Files::AssetPath(FileOf(name)).string()] {
                               return loader->Load(path);
                           }));
        } catch (const std::system_error&) {
            return;  // no thread to be had: the images are decoded when loaded
        }
    }
#else
    (void)names;  // no threads in the page: each image is decoded when first shown
#endif
}

void Sprite::UseBlankImages() {
    static BlankImages blank;
    SetLoader(&blank);
}

void Sprite::SetLoader(IImageLoader* loader) {
    Cache().pending.clear();  // waits for decodes begun with the loader replaced
    Cache().loader = loader;
}
IImageLoader* Sprite::Loader() {
    return Cache().loader;
}
void Sprite::ClearCache() {
    Cache().pending.clear();
    Cache().byName.clear();
}

}  // namespace engine
