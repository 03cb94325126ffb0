#include "engine/audio/AudioClip.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/LateAssets.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// Little-endian whatever the host's byte order: 44 AC 00 00 gives 44100. The caller makes sure
// four bytes are there.
std::uint32_t ReadU32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Headers sit at the start and Ogg's last page at the end: a music loop of megabytes is never
// read whole just to learn its length.
constexpr std::size_t kProbeBytes = 64 * 1024;

std::vector<unsigned char> ReadSpan(std::ifstream& in, std::streamoff from, std::size_t count) {
    std::vector<unsigned char> bytes(count);
    // A short file leaves the fail bit set after the head read; uncleared, the seek for the tail
    // would fail.
    in.clear();
    in.seekg(from);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// RIFF/WAVE: the "fmt " chunk gives the byte rate, the "data" chunk the size.
float WavLength(const std::vector<unsigned char>& b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        return 0.0f;
    }
    std::uint32_t byteRate = 0;
    std::size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const std::uint32_t size = ReadU32(b.data() + pos + 4);
        if (std::memcmp(b.data() + pos, "fmt ", 4) == 0 && pos + 8 + 12 <= b.size()) {
            byteRate = ReadU32(b.data() + pos + 8 + 8);
        } else if (std::memcmp(b.data() + pos, "data", 4) == 0) {
            // Only the chunk's header has to lie in the probed bytes, not the samples. A size of
            // 352800 at 176400 bytes per second gives 2 s; a data chunk met before any byte rate
            // gives 0.
            return byteRate > 0 ? static_cast<float>(size) / static_cast<float>(byteRate) : 0.0f;
        }
        pos += 8 + size + (size & 1u);
    }
    return 0.0f;
}

// Ogg Vorbis: the sample rate is in the identification header of the first page, the total
// sample count is the granule position of the last page (found in `tail`).
float OggLength(const std::vector<unsigned char>& b, const std::vector<unsigned char>& tail) {
    static constexpr std::array<unsigned char, 7> kVorbisId = {0x01, 'v', 'o', 'r', 'b', 'i', 's'};
    if (b.size() < 28 || std::memcmp(b.data(), "OggS", 4) != 0) {
        return 0.0f;
    }
    std::uint32_t rate = 0;
    // The rate sits 12 bytes past the start of the marker, after version and channel count, so 16
    // bytes must remain.
    for (std::size_t i = 0; i + 16 <= b.size() && i < 512; ++i) {
        if (std::memcmp(b.data() + i, kVorbisId.data(), kVorbisId.size()) == 0) {
            rate = ReadU32(b.data() + i + 12);
            break;
        }
    }
    if (rate == 0) {
        return 0.0f;
    }
    if (tail.size() < 27) {
        return 0.0f;
    }
    // Backwards from the last offset where a 27-byte page header fits, so the last page wins.
    // Testing before the decrement ends the loop after index 0 although the index is unsigned.
    for (std::size_t i = tail.size() - 27 + 1; i-- > 0;) {
        if (std::memcmp(tail.data() + i, "OggS", 4) == 0) {
            std::uint64_t granule = 0;
            for (int k = 7; k >= 0; --k) {
                granule = (granule << 8) | tail[i + 6 + static_cast<std::size_t>(k)];
            }
            return static_cast<float>(static_cast<double>(granule) / rate);
        }
    }
    return 0.0f;
}

// Separators and colons are outside the allowed set, so a name cannot add a folder to the path
// Load builds. Names like "a..b" are refused too.
bool IsPlainName(std::string_view name) {
    if (name.empty() || name == "." || name.find("..") != std::string_view::npos) {
        return false;
    }
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-' || c == ' ';
        if (!ok) {
            return false;
        }
    }
    return true;
}

bool HasAudioExtension(std::string_view name) {
    return name.ends_with(".ogg") || name.ends_with(".wav");
}

// Keyed by the name as asked for: "pop" and "pop.ogg" get separate clips of the same file.
std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>& Cache() {
    static auto* cache = new std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>();
    return *cache;
}

}  // namespace

AudioClip::AudioClip(std::string clipName, std::filesystem::path file)
    : name_(std::move(clipName)), path_(std::move(file)) {
    ReadLength();
}

AudioClip::AudioClip(std::string clipName, std::filesystem::path file, Late)
    : name_(std::move(clipName)), path_(std::move(file)), arriving_(true) {}

bool AudioClip::arrived() const {
    if (arriving_ && Files::IsFile(path_)) {
        ReadLength();
        arriving_ = false;
    }
    return !arriving_;
}

void AudioClip::ReadLength() const {
    std::ifstream in(path_, std::ios::binary | std::ios::ate);
    if (!in) {
        return;
    }
    const std::streamoff size = in.tellg();
    const std::vector<unsigned char> head = ReadSpan(in, 0, kProbeBytes);
    if (path_.extension() == ".wav") {
        length_ = WavLength(head);
    } else {
        const std::streamoff tailStart = size > static_cast<std::streamoff>(kProbeBytes)
                                             ? size - static_cast<std::streamoff>(kProbeBytes)
                                             : 0;
        length_ = OggLength(head, ReadSpan(in, tailStart, kProbeBytes));
    }
}

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view name) {
    if (auto it = Cache().find(name); it != Cache().end()) {
        return it->second;
    }
    if (!IsPlainName(name)) {
        Log::Error("Audio clip name refused: \"" + std::string(name) + "\"");
        return nullptr;
    }
    std::vector<std::string> candidates;
    if (HasAudioExtension(name)) {
        candidates.emplace_back(name);
    } else {
        candidates.push_back(std::string(name) + ".ogg");
        candidates.push_back(std::string(name) + ".wav");
    }
    for (const char* folder : {"sounds", "music"}) {
        for (const std::string& file : candidates) {
            std::filesystem::path path = Files::AssetPath(std::string(folder) + "/" + file);
            if (Files::IsFile(path)) {
                auto clip = std::make_shared<const AudioClip>(std::string(name), path);
                Cache().emplace(std::string(name), clip);
                return clip;
            }
        }
    }
    for (const char* folder : {"sounds", "music"}) {
        for (const std::string& file : candidates) {
            const std::string relative = std::string(folder) + "/" + file;
            if (LateAssets::Pending(relative)) {
                std::shared_ptr<const AudioClip> clip(
                    new AudioClip(std::string(name), Files::AssetPath(relative), Late{}));
                Cache().emplace(std::string(name), clip);
                return clip;
            }
        }
    }
    Log::Warning("Audio clip not found: \"" + std::string(name) + "\"");
    return nullptr;
}

// Clips still held by a shared_ptr live on; the next Load of such a name makes a new object.
void AudioClip::ClearCache() {
    Cache().clear();
}

}  // namespace engine
