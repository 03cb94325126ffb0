#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// A sound or a music loop on disk. The clip only names the file and knows its length; the audio
// backend decodes it when it is first played. A clip whose file is still on its way (LateAssets)
// plays once it has arrived; its length is read then.
class AudioClip {
public:
    AudioClip(std::string clipName, std::filesystem::path file);

    // A clip by asset name from "sounds/" then "music/" under the asset folder. Without an
    // extension ".ogg" is tried before ".wav". Names are plain file names: a name with a folder
    // separator or ".." is refused. A file that is listed as late and not there yet gives a clip
    // that is not there yet. Nothing (logged) when no file matches.
    static std::shared_ptr<const AudioClip> Load(std::string_view name);
    // Drops the clips Load remembers (tests switch asset folders).
    static void ClearCache();

    const std::string& name() const { return name_; }
    const std::filesystem::path& path() const { return path_; }
    // Seconds; 0 when the file's header could not be read, or it has not arrived.
    float length() const { return length_; }
    // False while the file is on its way; looked for again on each call until it is there.
    bool arrived() const;

private:
    struct Late {};
    AudioClip(std::string clipName, std::filesystem::path file, Late);
    void ReadLength() const;

    std::string name_;
    std::filesystem::path path_;
    // Set once the file is there: a clip is shared as const.
    mutable float length_ = 0.0f;
    mutable bool arriving_ = false;
};

}  // namespace engine
