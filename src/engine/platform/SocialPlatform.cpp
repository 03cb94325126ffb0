#include "engine/platform/SocialPlatform.h"

#include <utility>

namespace engine {

namespace {

std::unique_ptr<ISocialPlatform>& Slot() {
    static std::unique_ptr<ISocialPlatform> platform;
    return platform;
}

}  // namespace

void SocialPlatform::Set(std::unique_ptr<ISocialPlatform> platform) {
    Slot() = std::move(platform);
}

ISocialPlatform* SocialPlatform::Active() {
    return Slot().get();
}

void SocialPlatform::ResetForTests() {
    Slot().reset();
}

}  // namespace engine
