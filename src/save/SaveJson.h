#pragma once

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
// Writing uses ordered_json so members come out in declaration order; reading looks members up by
// name, skips unknown ones and leaves missing ones at their constructor values.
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

template <class T>
void Write(std::string& out, const T& value, int depth) {
    if constexpr (Record<T>) {
        out += "{\n";
        bool first = true;
        T::VisitFields(value, [&out, &first, depth](const char* name, const auto& field) {
            if (!first)
                out += ",\n";
            first = false;
            AppendIndent(out, depth + 1);
            AppendText(out, name);
            out += ": ";
            Write(out, field, depth + 1);
        });
        out += '\n';
        AppendIndent(out, depth);
        out += '}';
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

template <class T>
std::string WriteText(const T& record) {
    std::string out;
    out.reserve(4096);
    Write(out, record, 0);
    return out;
}

// ---- Reading ----------------------------------------------------------------------------------

using Value = nlohmann::json;

[[noreturn]] void Fail(const std::string& path, std::string_view expected);
// Logs a member that kept its default because its value did not fit.
void ReportBadField(const char* what);

// Parses the text of a save; throws SaveFormatError when it is not JSON or not an object.
Value ParseObject(std::string_view text);

// Enums carry their valid range so a hand-edited number outside it is refused, not trusted.
template <class E>
struct EnumRange;

template <class T>
void FromJson(const Value& json, T& out, const std::string& path);

template <class T>
void FromJson(const Value& json, std::optional<T>& out, const std::string& path) {
    if (json.is_null()) {
        out.reset();
        return;
    }
    T value{};
    FromJson(json, value, path);
    out = std::move(value);
}

template <class T>
void FromJson(const Value& json, std::shared_ptr<T>& out, const std::string& path) {
    if (json.is_null()) {
        out.reset();
        return;
    }
    auto value = std::make_shared<T>();
    FromJson(json, *value, path);
    out = std::move(value);
}

template <class T>
void FromJson(const Value& json, std::vector<T>& out, const std::string& path) {
    // A null list reads as empty: every user of these lists expects a list.
    out.clear();
    if (json.is_null())
        return;
    if (!json.is_array())
        Fail(path, "an array");
    out.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        const Value& item = json[i];
        // Null entries of record lists carry nothing; dropping them keeps every entry usable.
        if constexpr (Record<T>) {
            if (item.is_null())
                continue;
        }
        T value{};
        FromJson(item, value, path + "[" + std::to_string(i) + "]");
        out.push_back(std::move(value));
    }
}

template <class T>
void FromJson(const Value& json, T& out, const std::string& path) {
    if constexpr (Record<T>) {
        if (!json.is_object())
            Fail(path, "an object");
        T::VisitFields(out, [&json, &path](const char* name, auto& field) {
            auto it = json.find(name);
            if (it == json.end())
                return;
            // A hand-edited value that does not fit costs that one field, not the record: it
            // keeps its default and the rest of the file loads.
            try {
                FromJson(*it, field, path.empty() ? std::string(name) : path + "." + name);
            } catch (const SaveFormatError& error) {
                ReportBadField(error.what());
            }
        });
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean())
            Fail(path, "true or false");
        out = json.get<bool>();
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        if (!json.is_number_integer())
            Fail(path, "an integer");
        if (json.is_number_unsigned()
                ? json.get<std::uint64_t>() > INT32_MAX
                : (json.get<std::int64_t>() < INT32_MIN || json.get<std::int64_t>() > INT32_MAX)) {
            Fail(path, "a 32-bit integer");
        }
        const auto value = json.get<std::int64_t>();
        out = static_cast<std::int32_t>(value);
    } else if constexpr (std::is_same_v<T, double>) {
        if (!json.is_number())
            Fail(path, "a number");
        out = json.get<double>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        // A null where the record keeps a plain text leaves the constructor value.
        if (json.is_null())
            return;
        if (!json.is_string())
            Fail(path, "a text");
        out = json.get<std::string>();
    } else if constexpr (std::is_enum_v<T>) {
        if (!json.is_number_integer() ||
            (json.is_number_unsigned() && json.get<std::uint64_t>() > 255)) {
            Fail(path, "a known value");
        }
        const auto value = json.get<std::int64_t>();
        if (value < EnumRange<T>::First || value > EnumRange<T>::Last)
            Fail(path, "a known value");
        out = static_cast<T>(value);
    } else {
        static_assert(sizeof(T) == 0, "no JSON mapping for this type");
    }
}

}  // namespace SaveJson
}  // namespace game
