#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// A sound or a music loop on disk. The clip only names the file and knows its length; the audio
// backend decodes it when it is first played.
class AudioClip {
public:
    AudioClip(std::string clipName, std::filesystem::path file);

    // A clip by asset name from "sounds/" then "music/" under the asset folder. Without an
    // extension ".ogg" is tried before ".wav". Names are plain file names: a name with a folder
    // separator or ".." is refused. Nothing (logged) when no file matches.
    static std::shared_ptr<const AudioClip> Load(std::string_view name);
    // Drops the clips Load remembers (tests switch asset folders).
    static void ClearCache();

    const std::string& name() const { return name_; }
    const std::filesystem::path& path() const { return path_; }
    // Seconds; 0 when the file's header could not be read.
    float length() const { return length_; }

private:
    std::string name_;
    std::filesystem::path path_;
    float length_ = 0.0f;
};

}  // namespace engine
