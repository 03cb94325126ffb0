#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

// The per-image drawing parameters the game sets by name. Known floats:
//   "_FlashAmount": 0 draws the plain image, 1 the image turned fully white (alpha kept).
// mainTextureOffset shifts the sprite's texture coordinates, wrapping around (a scrolling wipe).
class Material {
public:
    void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
    // 0 for a float never set.
    float GetFloat(std::string_view name) const {
        auto it = floats_.find(name);
        return it == floats_.end() ? 0.0f : it->second;
    }
    bool HasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }

    Vec2 mainTextureOffset;

private:
    std::map<std::string, float, std::less<>> floats_;
};

}  // namespace engine
