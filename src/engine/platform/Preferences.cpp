#include "engine/platform/Preferences.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// One section per value type; a key lives in at most one of them.
constexpr const char* kInts = "ints";
constexpr const char* kFloats = "floats";
constexpr const char* kTexts = "texts";

struct Store {
    std::mutex mutex;
    std::filesystem::path file;
    Json values = Empty();
    bool dirty = false;
    // Why the bound file could not be read; while set, nothing is written over it.
    std::string unreadable;
    std::function<void(const std::string&)> onWriteFailed;
    // Where a damaged file was moved when it was opened.
    std::filesystem::path damagedCopy;

    static Json Empty() {
        Json root = Json::object();
        root[kInts] = Json::object();
        root[kFloats] = Json::object();
        root[kTexts] = Json::object();
        return root;
    }
};

Store& State() {
    static Store store;
    return store;
}

// The pointer leads into the store's tree, so it is valid only while the lock is held and nothing
// is changed.
const Json* Find(const Store& store, const char* section, std::string_view key) {
    const Json& values = store.values.at(section);
    const auto found = values.find(key);
    return found == values.end() ? nullptr : &*found;
}

// Removes the key from every section but `keep`; returns whether anything was removed.
bool EraseOthers(Store& store, const char* keep, std::string_view key) {
    bool erased = false;
    for (const char* section : {kInts, kFloats, kTexts}) {
        // A null `keep` spares no section, which is how DeleteKey removes a key whatever its type.
        // Wrapping the name in a string_view compares the characters, not the pointers.
        if (keep == nullptr || std::string_view(section) != keep) {
            Json& values = store.values[section];
            const auto found = values.find(key);
            if (found != values.end()) {
                values.erase(found);
                erased = true;
            }
        }
    }
    return erased;
}

void Set(Store& store, const char* section, std::string_view key, Json value) {
    const bool erased = EraseOthers(store, section, key);
    Json& slot = store.values[section][std::string(key)];
    // A new key starts as a null slot, which differs from any number or text and so counts as a
    // change. Storing an equal value again leaves the store clean and spares a write.
    if (erased || slot != value) {
        slot = std::move(value);
        store.dirty = true;
    }
}

// The file's contents when they have the store's shape, nothing otherwise. The `why` says what
// is wrong, for the log.
std::optional<Json> Parse(const std::string& text, std::string& why) {
    // With exceptions turned off, a syntax error comes back as a discarded value instead of being
    // thrown.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        why = "not valid JSON";
        return std::nullopt;
    }
    if (!root.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    // Entries are copied into a fresh tree, so a missing section ends up empty and unknown
    // top-level members are dropped, also from the file at the next save.
    Json result = Store::Empty();
    auto check = [&](const char* section, auto&& valid, const char* expected) {
        const auto found = root.find(section);
        if (found == root.end()) {
            return true;
        }
        if (!found->is_object()) {
            why = std::string(section) + ": expected an object";
            return false;
        }
        for (const auto& [key, value] : found->items()) {
            if (!valid(value)) {
                why = std::string(section) + "." + key + ": expected " + expected;
                return false;
            }
            // Sections are checked in the order ints, floats, texts, so a repeated key is reported
            // at its later place: "a" in both ints and texts gives "texts.a: key also in ints".
            for (const char* other : {kInts, kFloats, kTexts}) {
                if (result[other].contains(key)) {
                    why = std::string(section) + "." + key + ": key also in " + other;
                    return false;
                }
            }
            result[section][key] = value;
        }
        return true;
    };
    // Rejects numbers that GetInt could not return unchanged: 2147483647 passes, 3000000000 does
    // not, and neither does 3.0, which JSON parsing stores as floating point. Unsigned values are
    // tested first because a very large one would not fit the signed 64-bit read below.
    auto isInt = [](const Json& v) {
        if (v.is_number_unsigned()) {
            return v.get<std::uint64_t>() <=
                   static_cast<std::uint64_t>(std::numeric_limits<int>::max());
        }
        if (v.is_number_integer()) {
            const auto n = v.get<std::int64_t>();
            return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
        }
        return false;
    };
    // Whole numbers are accepted too, so a hand-written 1 is a valid float.
    auto isFloat = [](const Json& v) { return v.is_number(); };
    auto isText = [](const Json& v) { return v.is_string(); };
    if (!check(kInts, isInt, "an int") || !check(kFloats, isFloat, "a number") ||
        !check(kTexts, isText, "a text")) {
        return std::nullopt;
    }
    return result;
}

bool FlushLocked(Store& store) {
    if (!store.dirty) {
        return true;
    }
    if (store.file.empty()) {
        Log::Error("Preferences not saved: no preference file is open");
        return false;
    }
    if (!store.unreadable.empty()) {
        return false;  // the player's file stays as it is; said once when it was opened
    }
    // Replacing bad UTF-8 rather than throwing: a stray byte in one text must not cost the
    // player every other setting.
    const std::string text = store.values.dump(2, ' ', false, Json::error_handler_t::replace);
    int error = 0;
    if (!Files::WriteAtomic(store.file, text + "\n", &error)) {
        Log::Error("Preferences not saved to " + store.file.string());
        if (store.onWriteFailed)
            store.onWriteFailed(std::strerror(error));
        return false;
    }
    store.dirty = false;
    return true;
}

}  // namespace

void Preferences::Open(std::filesystem::path file) {
    Store& store = State();
    std::lock_guard lock(store.mutex);
    // Pending changes belong to the file bound so far; write them before switching or reloading.
    FlushLocked(store);
    store.file = std::move(file);
    store.values = Store::Empty();
    store.dirty = false;
    store.unreadable.clear();
    store.damagedCopy.clear();

    // No preference file comes near this size; a larger one is damaged, and not read whole.
    constexpr std::size_t kMaxBytes = 16u << 20;
    const FileRead read = Files::Read(store.file, kMaxBytes);
    if (read.problem == FileRead::Problem::Missing) {
        return;
    }
    if (!read.text && read.problem != FileRead::Problem::TooLarge) {
        // Unreadable is not damaged: the file may hold every setting the player made, so it is
        // neither moved nor written over in this run.
        store.unreadable = read.Reason();
        Log::Error("Could not read the preference file " + store.file.string() + " (" +
                   store.unreadable +
                   "); starting with empty preferences and leaving the file as it is");
        return;
    }
    std::string why = read.Reason();
    std::optional<Json> values = read.text ? Parse(*read.text, why) : std::nullopt;
    if (!values) {
        const std::filesystem::path kept = Files::MoveAside(store.file);
        store.damagedCopy = kept.empty() ? store.file : kept;
        Log::Warning("The preference file " + store.file.string() + " is damaged (" + why +
                     "); starting with empty preferences" +
                     (kept.empty() ? std::string() : ", the old file is kept as " + kept.string()));
        return;
    }
    store.values = std::move(*values);
}

std::filesystem::path Preferences::DamagedCopy() {
    Store& store = State();
    std::lock_guard lock(store.mutex);
    return store.damagedCopy;
}

const std::filesystem::path& Preferences::FilePath() {
    return State().file;
}

void Preferences::ResetForTests() {
    Store& store = State();
    std::lock_guard lock(store.mutex);
    store.file.clear();
    store.values = Store::Empty();
    store.dirty = false;
    store.unreadable.clear();
    store.damagedCopy.clear();
}

std::string Preferences::UnreadableReason() {
    Store& store = State();
    std::lock_guard lock(store.mutex);
    return store.unreadable;
}

// Looks among the ints only, so a key stored as a float or text gives the default and is not
// converted.
int Preferences::GetInt(std::string_view key, int defaultValue) {
    Store& store = State();
    std::lock_guard lock(store.mutex);
    const Json* value = Find(store, kInts, key);
    return value != nullptr ? value->get<int>() : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
    Store& store = State();
    std::lock_guard lock(store.mutex);
    const Json* value = Find(store, kFloats, key);
    return value != nullptr ? static_cast<float>(value->get<double>()) : defaultValue;
}

// Returns a copy, so nothing the caller holds refers to the tree after the lock is released.
std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    Store& store = State();
    std::lock_guard lock(store.mutex);
    const Json* value = Find(store, kTexts, key);
    return value != nullptr ? value->get<std::string>() : std::string(defaultValue);
}

void Preferences::SetInt(std::string_view key, int value) {
    Store& store = State();
    std::lock_guard lock(store.mutex);
    Set(store, kInts, key, value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    // JSON has no NaN or infinity; storing one would make the file unreadable next time.
    if (!std::isfinite(value)) {
        Log::Warning("Preference " + std::string(key) + " not set: the value is not finite");
        return;
    }
    Store& store = State();
    std::lock_guard lock(store.mutex);
    // Kept as the float's exact double value, which reads back as the very same float.
    Set(store, kFloats, key, static_cast<double>(value));
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Store& store = State();
    std::lock_guard lock(store.mutex);
    Set(store, kTexts, key, std::string(value));
}

bool Preferences::HasKey(std::string_view key) {
    Store& store = State();
    std::lock_guard lock(store.mutex);
    return Find(store, kInts, key) != nullptr || Find(store, kFloats, key) != nullptr ||
           Find(store, kTexts, key) != nullptr;
}

// Deleting an unknown key leaves the store clean, so the next Flush has nothing to write for it.
void Preferences::DeleteKey(std::string_view key) {
    Store& store = State();
    std::lock_guard lock(store.mutex);
    if (EraseOthers(store, nullptr, key)) {
        store.dirty = true;
    }
}

void Preferences::DeleteAll() {
    Store& store = State();
    std::lock_guard lock(store.mutex);
    for (const char* section : {kInts, kFloats, kTexts}) {
        // Only a section that had entries marks the store dirty; clearing an empty store causes no
        // write.
        if (!store.values[section].empty()) {
            store.values[section] = Json::object();
            store.dirty = true;
        }
    }
}

void Preferences::SetWriteFailureObserver(std::function<void(const std::string&)> observer) {
    Store& store = State();
    std::lock_guard lock(store.mutex);
    store.onWriteFailed = std::move(observer);
}

bool Preferences::Flush() {
    Store& store = State();
    std::lock_guard lock(store.mutex);
    return FlushLocked(store);
}

}  // namespace engine
