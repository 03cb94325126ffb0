#include "app/DesktopNotificationCenter.h"

#include <filesystem>

#include "app/GameApplication.h"
#include "engine/platform/Files.h"

namespace game {

namespace {

// A path as a file:// address: anything but the unreserved characters and "/" is escaped.
std::string FileAddress(const std::filesystem::path& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "file://";
    for (const char c : path.string()) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || c == '/' || c == '-' || c == '_' ||
                           c == '.' || c == '~';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

}  // namespace

DesktopNotificationCenter::DesktopNotificationCenter()
    : DesktopNotificationCenter(DefaultOptions()) {}

DesktopNotificationCenter::DesktopNotificationCenter(engine::DesktopNotifications::Options options)
    : desktop(std::move(options)) {}

engine::DesktopNotifications::Options DesktopNotificationCenter::DefaultOptions() {
    engine::DesktopNotifications::Options options;
    std::error_code ec;
    const std::filesystem::path icon =
        std::filesystem::absolute(engine::Files::AssetPath("images/icon.png"), ec);
    if (!ec && engine::Files::IsFile(icon)) {
        options.icon = FileAddress(icon);
    }
    return options;
}

void DesktopNotificationCenter::Add(const std::string& message, std::int32_t waitTime) {
    if (!enabled || message.empty()) {
        return;
    }
    const std::size_t lineEnd = message.find('\n');
    const std::string title = message.substr(0, lineEnd);
    const std::string text = lineEnd == std::string::npos ? "" : message.substr(lineEnd + 1);
    const std::string label =
        GameApplication::Strings ? GameApplication::Strings->GetById(OPEN_CHAT, language) : "";
    desktop.Post(title, text, waitTime,
                 stacked ? engine::DesktopNotifications::Grouping::Stack
                         : engine::DesktopNotifications::Grouping::ReplacePrevious,
                 label);
}

void DesktopNotificationCenter::Enable(bool value) {
    if (enabled && !value) {
        desktop.CancelAll();
    }
    enabled = value;
}

void DesktopNotificationCenter::CancelAll() {
    desktop.CancelAll();
}

}  // namespace game
