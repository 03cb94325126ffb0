#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace game {

// A save text that is not JSON, or not of the record's shape. `what()` names the JSON path.
class SaveFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one mapping between save records and JSON. Each record declares its members once, in file
// order, as `template <class Self, class Visitor> static void VisitFields(Self&, Visitor&&)`;
// the writer and the reader below both walk that list, so the two directions cannot drift apart.
// Members are written in declaration order; reading matches them by name, skips unknown ones and
// leaves missing ones at their constructor values.
namespace SaveJson {

template <class T>
concept Record = requires(T& t) {
    T::VisitFields(t, [](const char*, auto&) {});
};

// ---- Writing ----------------------------------------------------------------------------------

template <class T>
nlohmann::ordered_json ToJson(const T& value);

template <class T>
nlohmann::ordered_json ToJson(const std::optional<T>& value) {
    return value ? ToJson(*value) : nlohmann::ordered_json(nullptr);
}

template <class T>
nlohmann::ordered_json ToJson(const std::shared_ptr<T>& value) {
    return value ? ToJson(*value) : nlohmann::ordered_json(nullptr);
}

template <class T>
nlohmann::ordered_json ToJson(const std::vector<T>& list) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const T& item : list) array.push_back(ToJson(item));
    return array;
}

template <class T>
nlohmann::ordered_json ToJson(const T& value) {
    if constexpr (Record<T>) {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        T::VisitFields(value, [&object](const char* name, const auto& field) {
            object[name] = ToJson(field);
        });
        return object;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(value);
    } else {
        return nlohmann::ordered_json(value);
    }
}

// Pretty-printed UTF-8; text that is not valid UTF-8 is written with replacement characters
// rather than failing the save.
std::string Dump(const nlohmann::ordered_json& json);

// The same text as Dump(ToJson(value)), written straight from the record: a save of thousands of
// records must stay within a few milliseconds, and building the tree first costs more than the
// write to disk.
void AppendIndent(std::string& out, int depth);
void AppendText(std::string& out, std::string_view text);
void AppendNumber(std::string& out, std::int64_t value);
void AppendNumber(std::string& out, double value);

template <class T>
void Write(std::string& out, const T& value, int depth);

template <class T>
void Write(std::string& out, const std::optional<T>& value, int depth) {
    if (value)
        Write(out, *value, depth);
    else
        out += "null";
}

template <class T>
void Write(std::string& out, const std::shared_ptr<T>& value, int depth) {
    if (value)
        Write(out, *value, depth);
    else
        out += "null";
}

template <class T>
void Write(std::string& out, const std::vector<T>& list, int depth) {
    if (list.empty()) {
        out += "[]";
        return;
    }
    out += "[\n";
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i)
            out += ",\n";
        AppendIndent(out, depth + 1);
        Write(out, list[i], depth + 1);
    }
    out += '\n';
    AppendIndent(out, depth);
    out += ']';
}

// A record's members as Write gives them; `member(out, field, depth)` may write a member itself
// and return true, or return false to leave it to Write.
template <class T, class MemberWriter>
void WriteRecord(std::string& out, const T& value, int depth, MemberWriter&& member) {
    out += "{\n";
    bool first = true;
    T::VisitFields(value, [&out, &first, &member, depth](const char* name, const auto& field) {
        if (!first)
            out += ",\n";
        first = false;
        AppendIndent(out, depth + 1);
        AppendText(out, name);
        out += ": ";
        if (!member(out, field, depth + 1))
            Write(out, field, depth + 1);
    });
    out += '\n';
    AppendIndent(out, depth);
    out += '}';
}

template <class T>
void Write(std::string& out, const T& value, int depth) {
    if constexpr (Record<T>) {
        WriteRecord(out, value, depth, [](std::string&, const auto&, int) { return false; });
    } else if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_enum_v<T>) {
        AppendNumber(out, static_cast<std::int64_t>(value));
    } else if constexpr (std::is_integral_v<T>) {
        AppendNumber(out, static_cast<std::int64_t>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        AppendNumber(out, static_cast<double>(value));
    } else {
        AppendText(out, value);
    }
}

// Writes a list as Write does, keeping the text of its entries for the next call: a journal that
// grows by one entry per node must not be serialised whole again each time. Entries are compared
// with the ones last written, so any change to the list (a rewind, an edit, a new run) is
// rewritten from the first entry that differs.
template <class T>
class ListText {
public:
    void Write(std::string& out, const std::vector<T>& list, int depth) {
        if (list.empty()) {
            out += "[]";
            return;
        }
        if (depth != writtenDepth) {
            Forget();
            writtenDepth = depth;
        }
        std::size_t same = 0;
        const std::size_t common = std::min(list.size(), written.size());
        while (same < common && written[same] == list[same]) ++same;
        written.erase(written.begin() + static_cast<std::ptrdiff_t>(same), written.end());
        ends.resize(same);
        text.resize(same ? ends.back() : 0);
        for (std::size_t i = same; i < list.size(); ++i) {
            if (i)
                text += ",\n";
            AppendIndent(text, depth + 1);
            SaveJson::Write(text, list[i], depth + 1);
            written.push_back(list[i]);
            ends.push_back(text.size());
        }
        out += "[\n";
        out += text;
        out += '\n';
        AppendIndent(out, depth);
        out += ']';
    }

    void Forget() {
        written.clear();
        ends.clear();
        text.clear();
    }

private:
    std::vector<T> written;         // the entries `text` holds
    std::vector<std::size_t> ends;  // where each entry's text ends
    std::string text;               // the entries between the brackets
    int writtenDepth = -1;
};

template <class T>
std::string WriteText(const T& record) {
    std::string out;
    out.reserve(4096);
    Write(out, record, 0);
    return out;
}

// ---- Reading ----------------------------------------------------------------------------------
//
// The reader walks the text once, in file order, straight into the record: no tree is built and
// freed, so resuming a long journal costs little more than reading its bytes. Members are matched
// by name (the next declared one is tried first, which is how our own files are ordered); unknown
// members are read through and checked, never trusted to be JSON. A member named twice takes its
// last value, as a tree would give.

// Text that is not JSON: no member recovers from it, the whole file is damaged.
class SaveSyntaxError : public SaveFormatError {
public:
    using SaveFormatError::SaveFormatError;
};

// Where a value sits, as a chain up to the top level; made into text only when an error is
// reported.
struct Path {
    const Path* parent = nullptr;  // nullptr: the top level
    const char* member = nullptr;  // a member name, or nullptr for a list entry
    std::size_t index = 0;

    std::string Text() const;
};

[[noreturn]] void Fail(const Path& path, std::string_view expected);
// Logs a member that kept its default because its value did not fit.
void ReportBadField(const char* what);

// A callable passed down without copying or allocating.
template <class Signature>
class FunctionRef;

template <class R, class... Args>
class FunctionRef<R(Args...)> {
public:
    template <class F>
    FunctionRef(F& f)  // NOLINT: implicit on purpose, like a reference
        : object(&f), call([](void* o, Args... args) -> R {
              return (*static_cast<F*>(o))(std::forward<Args>(args)...);
          }) {}
    R operator()(Args... args) const { return call(object, std::forward<Args>(args)...); }

private:
    void* object;
    R (*call)(void*, Args...);
};

// One value of the text being read. Each read below consumes its value whole, also when it
// throws, so the walk goes on after a member that did not fit. Values nested deeper than any
// save of ours (which reach 5 levels) make the whole text damaged: the walk recurses.
constexpr int kMaxDepth = 64;
class Cursor;

// True, and the value consumed, when it is null.
bool ReadNull(Cursor& value);
// Reads a value of any kind through, checking that it is JSON.
void Skip(Cursor& value);
bool ReadBool(Cursor& value, const Path& path);
std::int32_t ReadInt32(Cursor& value, const Path& path);
// Any whole number that fits 64 bits; anything else fails as "a known value".
std::int64_t ReadEnumNumber(Cursor& value, const Path& path);
double ReadDouble(Cursor& value, const Path& path);
// A null leaves `out` as it is.
void ReadString(Cursor& value, const Path& path, std::string& out);
void ForEachItem(Cursor& value, const Path& path, FunctionRef<void(Cursor&, std::size_t)> item);
void ForEachMember(Cursor& value, const Path& path,
                   FunctionRef<void(std::string_view, Cursor&)> member);

// Parses the text of a save and hands its top-level value to `read`; throws SaveFormatError when
// it is not JSON or not an object, also for anything after the object.
void ParseObject(std::string_view text, FunctionRef<void(Cursor&)> read);
// Only checks that the text is one JSON object.
void ParseObject(std::string_view text);

// Enums carry their valid range so a hand-edited number outside it is refused, not trusted.
template <class E>
struct EnumRange;

template <class T>
void Read(Cursor& value, T& out, const Path& path);

template <class T>
void Read(Cursor& value, std::optional<T>& out, const Path& path) {
    if (ReadNull(value)) {
        out.reset();
        return;
    }
    T read{};
    Read(value, read, path);
    out = std::move(read);
}

template <class T>
void Read(Cursor& value, std::shared_ptr<T>& out, const Path& path) {
    if (ReadNull(value)) {
        out.reset();
        return;
    }
    auto read = std::make_shared<T>();
    Read(value, *read, path);
    out = std::move(read);
}

template <class T>
void Read(Cursor& value, std::vector<T>& out, const Path& path) {
    // A null list reads as empty: every user of these lists expects a list.
    out.clear();
    if (ReadNull(value))
        return;
    auto item = [&out, &path](Cursor& entry, std::size_t index) {
        // Null entries of record lists carry nothing; dropping them keeps every entry usable.
        if constexpr (Record<T>) {
            if (ReadNull(entry))
                return;
        }
        T read{};
        Read(entry, read, Path{&path, nullptr, index});
        out.push_back(std::move(read));
    };
    ForEachItem(value, path, item);
}

// A hand-edited value that does not fit costs that one member, not the record: it keeps its
// default and the rest of the file loads.
template <class T>
void ReadMember(Cursor& value, T& field, const Path& path) {
    try {
        Read(value, field, path);
    } catch (const SaveSyntaxError&) {
        throw;
    } catch (const SaveFormatError& error) {
        ReportBadField(error.what());
    }
}

template <class T>
void Read(Cursor& value, T& out, const Path& path) {
    if constexpr (Record<T>) {
        constexpr std::size_t kMaxMembers = 16;
        std::string_view names[kMaxMembers];
        std::size_t count = 0;
        T::VisitFields(out, [&names, &count](const char* name, auto&) {
            assert(count < kMaxMembers && "a record with more members needs a larger table");
            names[count++] = name;
        });
        std::size_t next = 0;
        bool anyMember = false, anyKnown = false;
        auto member = [&](std::string_view key, Cursor& memberValue) {
            anyMember = true;
            std::size_t index = next;
            if (index >= count || names[index] != key) {
                index = 0;
                while (index < count && names[index] != key) ++index;
            }
            if (index == count) {
                Skip(memberValue);
                return;
            }
            anyKnown = true;
            next = index + 1;
            const Path here{&path, names[index].data()};
            std::size_t at = 0;
            T::VisitFields(out, [&](const char*, auto& field) {
                if (at++ == index)
                    ReadMember(memberValue, field, here);
            });
        };
        ForEachMember(value, path, member);
        // A file that is some other JSON object would read as an empty record and then be
        // written over: it is not a save of this kind.
        if (!path.parent && anyMember && !anyKnown)
            Fail(path, "the members of this save");
    } else if constexpr (std::is_same_v<T, bool>) {
        out = ReadBool(value, path);
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        out = ReadInt32(value, path);
    } else if constexpr (std::is_same_v<T, double>) {
        out = ReadDouble(value, path);
    } else if constexpr (std::is_same_v<T, std::string>) {
        ReadString(value, path, out);
    } else if constexpr (std::is_enum_v<T>) {
        const std::int64_t number = ReadEnumNumber(value, path);
        if (number < EnumRange<T>::First || number > EnumRange<T>::Last)
            Fail(path, "a known value");
        out = static_cast<T>(number);
    } else {
        static_assert(sizeof(T) == 0, "no JSON mapping for this type");
    }
}

// Fills `out` from the text of a save, members it lacks keep their constructor values.
template <class T>
void ReadRecord(std::string_view text, T& out) {
    auto read = [&out](Cursor& top) { Read(top, out, Path{}); };
    ParseObject(text, read);
}

}  // namespace SaveJson
}  // namespace game
