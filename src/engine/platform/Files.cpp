#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>

#include "engine/platform/Device.h"
#include "engine/platform/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Tries XDG_DATA_HOME, then HOME, then a folder under the working directory, so it always yields
// some path. With XDG_DATA_HOME set to /x the result is /x/chatquest/chatquest.
fs::path DefaultDataDir() {
    // Where the backend's per-user folder would be; it normally sets the real one.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value is ignored, since it would make the data folder depend on the working
    // directory.
    if (xdg != nullptr && xdg[0] == '/') {
        return fs::path(xdg) / "chatquest" / "chatquest";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return fs::path(home) / ".local" / "share" / "chatquest" / "chatquest";
    }
    return fs::path(".") / "chatquest-data";
}

fs::path& AssetsDirStorage() {
    static fs::path dir = "./assets";
    return dir;
}

// The environment is read once, on the first call; later changes to it have no effect, and
// SetDataDir simply overwrites the result.
fs::path& DataDirStorage() {
    static fs::path dir = DefaultDataDir();
    return dir;
}

struct Failure {
    int error = 0;
    int times = 0;
    fs::path only;  // empty: every file
};

struct Failures {
    std::mutex mutex;
    std::array<Failure, 5> steps;
    std::atomic<bool> armed{false};  // keeps the normal path to one load
};

Failures& InjectedFailures() {
    static Failures failures;
    return failures;
}

// True (with errno set) when a test made this step fail.
bool Injected(FileStep step, const fs::path& file) {
    Failures& failures = InjectedFailures();
    if (!failures.armed.load(std::memory_order_relaxed)) {
        return false;
    }
    std::lock_guard lock(failures.mutex);
    Failure& failure = failures.steps[static_cast<std::size_t>(step)];
    if (failure.times == 0 || (!failure.only.empty() && failure.only != file)) {
        return false;
    }
    if (failure.times > 0) {
        --failure.times;
    }
    errno = failure.error;
    return true;
}

std::string Reason(int error) {
    return std::strerror(error);
}

#ifdef __EMSCRIPTEN__
// In the browser the data folder is held in memory and kept in the browser's own storage
// (web/pre.js): each change is handed back to it.
EM_JS(void, PersistDataFolder, (), {
    if (Module.persistDataFolder)
        Module.persistDataFolder();
});
#else
void PersistDataFolder() {}
#endif

// Picks one to four bytes by the size of the code point: the lead byte carries the top bits and
// each following byte six more. For example U+0431 takes the second branch and gives 0xD0 0xB1.
// Callers must not pass a surrogate, which Utf16ToUtf8 replaces beforehand.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 after its byte-order mark. Lone surrogates and a dangling odd byte become U+FFFD so
// the result is always valid UTF-8.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    // Joins two bytes into one code unit: 04 31 is 0x0431 in big-endian order, and 31 04 is the
    // same unit in little-endian order. The caller keeps i + 1 within the input.
    auto unit = [&](std::size_t i) -> char16_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    const std::size_t units = bytes.size() / 2;
    for (std::size_t u = 0; u < units; ++u) {
        const char16_t c = unit(u * 2);
        if (c >= 0xD800 && c <= 0xDBFF && u + 1 < units) {
            const char16_t low = unit((u + 1) * 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each surrogate carries ten bits above 0x10000: D83D DE00 gives 0x10000 + 0xF400
                // + 0x200 = 0x1F600. The extra increment then skips the low half, which is already
                // used.
                AppendUtf8(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (low - 0xDC00));
                ++u;
                continue;
            }
        }
        // Reached by a low surrogate on its own, or by a high one that no low one follows. Only
        // this unit is replaced; the next is decoded normally.
        if (c >= 0xD800 && c <= 0xDFFF) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, c);
        }
    }
    if (bytes.size() % 2 != 0) {
        AppendUtf8(out, 0xFFFD);
    }
    return out;
}

bool WriteAll(int fd, std::string_view text, const fs::path& path) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = Injected(FileStep::Write, path) ? -1 : ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

std::string TwoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

}  // namespace

void Files::SetAssetsDir(fs::path dir) {
    AssetsDirStorage() = std::move(dir);
}
const fs::path& Files::AssetsDir() {
    return AssetsDirStorage();
}
// Joining follows std::filesystem: if the argument is itself absolute, it replaces the folder
// instead of being appended.
fs::path Files::AssetPath(std::string_view relative) {
    return AssetsDir() / fs::path(relative);
}

void Files::SetDataDir(fs::path dir) {
    DataDirStorage() = std::move(dir);
}
const fs::path& Files::DataDir() {
    return DataDirStorage();
}
fs::path Files::DataPath(std::string_view relative) {
    return DataDir() / fs::path(relative);
}

std::string FileRead::Reason() const {
    switch (problem) {
        case Problem::None:
            return "read";
        case Problem::Missing:
            return "no such file";
        case Problem::NotAFile:
            return "not a regular file";
        case Problem::TooLarge:
            return "larger than any file the game writes";
        case Problem::Unreadable:
            return std::strerror(error);
    }
    return {};
}

std::optional<std::string> Files::ReadText(const fs::path& path) {
    return Read(path).text;
}

FileRead Files::Read(const fs::path& path, std::size_t maxBytes) {
    FileRead result;
    auto refuse = [&result](FileRead::Problem problem, int error) {
        result.problem = problem;
        result.error = error;
        return result;
    };
    // Non-blocking, so that opening a pipe with no writer returns at once.
    const int fd = Injected(FileStep::OpenForRead, path)
                       ? -1
                       : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        return refuse(error == ENOENT || error == ENOTDIR ? FileRead::Problem::Missing
                                                          : FileRead::Problem::Unreadable,
                      error);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return refuse(FileRead::Problem::Unreadable, error);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return refuse(FileRead::Problem::NotAFile, 0);
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        ::close(fd);
        return refuse(FileRead::Problem::TooLarge, 0);
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            ::close(fd);
            return refuse(FileRead::Problem::Unreadable, error);
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
        if (bytes.size() > maxBytes) {
            // It grew while being read.
            ::close(fd);
            return refuse(FileRead::Problem::TooLarge, 0);
        }
    }
    ::close(fd);

    const std::string_view view = bytes;
    if (view.starts_with("\xEF\xBB\xBF")) {
        bytes.erase(0, 3);
        result.text = std::move(bytes);
    } else if (view.starts_with("\xFF\xFE")) {
        result.text = Utf16ToUtf8(view.substr(2), false);
    } else if (view.starts_with("\xFE\xFF")) {
        result.text = Utf16ToUtf8(view.substr(2), true);
    } else {
        result.text = std::move(bytes);
    }
    return result;
}

bool Files::WriteAtomic(const fs::path& path, std::string_view text, int* errorOut, FileSync sync) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    int lastError = 0;
    auto fail = [&](const std::string& reason) {
        Log::Error("Could not write " + path.string() + ": " + reason);
        if (errorOut)
            *errorOut = lastError;
        return false;
    };
    if (!path.has_filename()) {
        lastError = EINVAL;
        return fail("not a file name");
    }
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        lastError = error.value();
        return fail(error.message());
    }

    // Same folder as the target so the rename cannot cross file systems; mkstemp makes the name
    // unique even when two writers race.
    std::string temp = (folder / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = Injected(FileStep::OpenForWrite, path) ? -1 : ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        lastError = errno;
        return fail(Reason(lastError));
    }
    auto failAndClean = [&](int savedErrno) {
        ::unlink(temp.c_str());
        lastError = savedErrno;
        return fail(Reason(savedErrno));
    };
    const bool synced =
        sync == FileSync::Unsynced || (!Injected(FileStep::Sync, path) && ::fsync(fd) == 0);
    if (!WriteAll(fd, text, path) || !synced) {
        const int saved = errno;
        ::close(fd);
        return failAndClean(saved);
    }
    if (::close(fd) != 0) {
        return failAndClean(errno);
    }
    if (Injected(FileStep::Rename, path) || ::rename(temp.c_str(), path.c_str()) != 0) {
        return failAndClean(errno);
    }

    if (sync == FileSync::Unsynced) {
        PersistDataFolder();
        return true;
    }
    // Makes the rename itself durable; the new file is already complete either way, so a folder
    // that refuses fsync is only worth a warning.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0) {
        Log::Warning("Could not sync the folder of " + path.string() + ": " + Reason(errno));
    }
    if (dir >= 0) {
        ::close(dir);
    }
    PersistDataFolder();
    return true;
}

// Follows symbolic links, so a dangling link counts as absent. The error_code overload keeps a
// failed query from throwing.
bool Files::Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

bool Files::IsFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool Files::IsDirectory(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// A folder that already exists counts as success. The IsDirectory check afterwards catches a path
// that is taken by something else without an error being set.
bool Files::CreateDirectories(const fs::path& path) {
    std::error_code error;
    fs::create_directories(path, error);
    if (error || !IsDirectory(path)) {
        Log::Error("Could not create the folder " + path.string() + ": " +
                   (error ? error.message() : std::string("a file is in the way")));
        return false;
    }
    return true;
}

bool Files::Delete(const fs::path& path) {
    std::error_code error;
    fs::remove(path, error);
    if (error) {
        Log::Error("Could not delete " + path.string() + ": " + error.message());
        return false;
    }
    PersistDataFolder();
    return true;
}

int Files::RemoveStaleTemporaries(const fs::path& folder) {
    std::error_code error;
    int removed = 0;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // ".<target>.tmp-" and the six characters mkstemp fills in.
        const std::size_t mark = name.rfind(".tmp-");
        const bool ours = name.size() > 1 && name[0] == '.' && mark != std::string::npos &&
                          mark > 1 && name.size() == mark + 5 + 6;
        std::error_code typeError;
        if (!ours || !it->is_regular_file(typeError))
            continue;
        if (::unlink(it->path().c_str()) == 0) {
            ++removed;
            Log::Info("Removed " + it->path().string() + ", left by a write that did not finish");
        }
    }
    if (removed > 0) {
        PersistDataFolder();
    }
    return removed;
}

namespace {

// "<name>.damaged-<time>" beside the file, with a counter when that name is taken.
fs::path AsideName(const fs::path& path) {
    const LocalDateTime now = Device::LocalNow();
    const std::string stamp = std::to_string(now.year) + TwoDigits(now.month) + TwoDigits(now.day) +
                              "-" + TwoDigits(now.hour) + TwoDigits(now.minute) +
                              TwoDigits(now.second);
    const std::string base = path.filename().string() + ".damaged-" + stamp;
    fs::path target = path.parent_path() / base;
    // symlink_status so that even a dangling link counts as taken and is never replaced.
    auto taken = [](const fs::path& candidate) {
        std::error_code error;
        return fs::exists(fs::symlink_status(candidate, error));
    };
    for (int counter = 2; taken(target); ++counter) {
        target = path.parent_path() / (base + "-" + std::to_string(counter));
    }
    return target;
}

}  // namespace

fs::path Files::MoveAside(const fs::path& path) {
    const fs::path target = AsideName(path);
    if (Injected(FileStep::Rename, path) || ::rename(path.c_str(), target.c_str()) != 0) {
        Log::Error("Could not move the damaged file " + path.string() + " aside: " + Reason(errno));
        return {};
    }
    Log::Warning("Moved the damaged file " + path.string() + " aside to " + target.string());
    PersistDataFolder();
    return target;
}

fs::path Files::KeepCopy(const fs::path& path, const fs::path& namedAs) {
    const fs::path target = AsideName(namedAs.empty() ? path : namedAs);
    // A second name for the same bytes: nothing to copy, and the rename that replaces the file
    // next leaves this name on the old one.
    if (::link(path.c_str(), target.c_str()) != 0) {
        // Some file systems (the browser's among them) have no links: copy the bytes.
        const FileRead read = Read(path);
        int error = 0;
        if (!read.text || !WriteAtomic(target, *read.text, &error)) {
            Log::Error("Could not keep a copy of " + path.string() + ": " +
                       (read.text ? Reason(error) : read.Reason()));
            return {};
        }
    }
    Log::Warning("Kept a copy of " + path.string() + " as " + target.string());
    PersistDataFolder();
    return target;
}

int Files::OpenForAppend(const fs::path& path, int* errorOut) {
    auto fail = [&](int error, const std::string& reason) {
        Log::Warning("Not writing to " + path.string() + ": " + reason);
        if (errorOut)
            *errorOut = error;
        return -1;
    };
    const int fd = ::open(
        path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        const int error = errno;
        return fail(error, error == ELOOP ? "it is a link" : Reason(error));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(EINVAL, "not a regular file");
    }
    return fd;
}

bool Files::Append(int fd, std::string_view text) {
    while (fd >= 0 && !text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return fd >= 0;
}

void Files::FailForTests(FileStep step, int error, int times, std::filesystem::path only) {
    Failures& failures = InjectedFailures();
    std::lock_guard lock(failures.mutex);
    failures.steps[static_cast<std::size_t>(step)] = {error, times, std::move(only)};
    failures.armed.store(true, std::memory_order_relaxed);
}

void Files::ClearFailuresForTests() {
    Failures& failures = InjectedFailures();
    std::lock_guard lock(failures.mutex);
    failures.steps = {};
    failures.armed.store(false, std::memory_order_relaxed);
}

}  // namespace engine
