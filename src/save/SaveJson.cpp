#include "save/SaveJson.h"

#include <simdjson.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "engine/platform/Log.h"

namespace game::SaveJson {

std::string Dump(const nlohmann::ordered_json& json) {
    return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string Path::Text() const {
    if (!parent)
        return {};
    std::string text = parent->Text();
    if (member) {
        if (!text.empty())
            text += '.';
        text += member;
    } else {
        text += '[';
        text += std::to_string(index);
        text += ']';
    }
    return text;
}

void Fail(const Path& path, std::string_view expected) {
    const std::string where = path.Text();
    throw SaveFormatError((where.empty() ? std::string("top level") : where) + ": expected " +
                          std::string(expected));
}

void ReportBadField(const char* what) {
    engine::Log::Warning(std::string("Save: ") + what + "; the default is kept for it");
}

// ---- Reading, on simdjson's on-demand parser -------------------------------------------------

namespace ondemand = simdjson::ondemand;

class Cursor {
public:
    Cursor(ondemand::value v, int levels) : value(v), depth(levels) {
        if (depth > kMaxDepth)
            throw SaveSyntaxError("nested deeper than " + std::to_string(kMaxDepth) + " levels");
    }
    ondemand::value value;
    int depth;  // 0 for the top-level object
};

namespace {

void Check(simdjson::error_code error) {
    if (error)
        throw SaveSyntaxError(std::string("not valid JSON (") + simdjson::error_message(error) +
                              ")");
}

ondemand::json_type TypeOf(Cursor& value) {
    ondemand::json_type type{};
    Check(value.value.type().get(type));
    return type;
}

// Skips the value that did not fit, so the walk goes on behind it.
[[noreturn]] void SkipAndFail(Cursor& value, const Path& path, std::string_view expected) {
    Skip(value);
    Fail(path, expected);
}

}  // namespace

bool ReadNull(Cursor& value) {
    if (TypeOf(value) != ondemand::json_type::null)
        return false;
    bool isNull = false;
    Check(value.value.is_null().get(isNull));
    if (!isNull)
        Check(simdjson::INCORRECT_TYPE);
    return true;
}

void Skip(Cursor& value) {
    switch (TypeOf(value)) {
        case ondemand::json_type::array: {
            ondemand::array array;
            Check(value.value.get_array().get(array));
            for (auto item : array) {
                ondemand::value entry;
                Check(item.get(entry));
                Cursor cursor(entry, value.depth + 1);
                Skip(cursor);
            }
            break;
        }
        case ondemand::json_type::object: {
            ondemand::object object;
            Check(value.value.get_object().get(object));
            for (auto field : object) {
                ondemand::field member;
                Check(std::move(field).get(member));
                std::string_view key;
                Check(member.unescaped_key().get(key));
                Cursor cursor(member.value(), value.depth + 1);
                Skip(cursor);
            }
            break;
        }
        case ondemand::json_type::number: {
            // As a double: whole numbers beyond 64 bits are JSON too.
            double number = 0;
            Check(value.value.get_double().get(number));
            break;
        }
        case ondemand::json_type::string: {
            std::string_view text;
            Check(value.value.get_string().get(text));
            break;
        }
        case ondemand::json_type::boolean: {
            bool flag = false;
            Check(value.value.get_bool().get(flag));
            break;
        }
        case ondemand::json_type::null:
            ReadNull(value);
            break;
    }
}

bool ReadBool(Cursor& value, const Path& path) {
    if (TypeOf(value) != ondemand::json_type::boolean)
        SkipAndFail(value, path, "true or false");
    bool flag = false;
    Check(value.value.get_bool().get(flag));
    return flag;
}

namespace {

// A whole number that fits 64 bits, consumed; nothing (and not consumed) for any other number,
// which a tree reader holds as floating point.
std::optional<std::int64_t> WholeNumber(Cursor& value) {
    ondemand::number_type type{};
    Check(value.value.get_number_type().get(type));
    if (type == ondemand::number_type::signed_integer) {
        std::int64_t number = 0;
        if (!value.value.get_int64().get(number))
            return number;
    } else if (type == ondemand::number_type::unsigned_integer) {
        std::uint64_t number = 0;
        if (!value.value.get_uint64().get(number)) {
            return number > static_cast<std::uint64_t>(INT64_MAX)
                       ? INT64_MAX
                       : static_cast<std::int64_t>(number);
        }
    }
    return std::nullopt;
}

}  // namespace

std::int32_t ReadInt32(Cursor& value, const Path& path) {
    if (TypeOf(value) != ondemand::json_type::number)
        SkipAndFail(value, path, "an integer");
    const std::optional<std::int64_t> number = WholeNumber(value);
    if (!number)
        SkipAndFail(value, path, "an integer");
    if (*number < INT32_MIN || *number > INT32_MAX)
        Fail(path, "a 32-bit integer");
    return static_cast<std::int32_t>(*number);
}

std::int64_t ReadEnumNumber(Cursor& value, const Path& path) {
    if (TypeOf(value) != ondemand::json_type::number)
        SkipAndFail(value, path, "a known value");
    const std::optional<std::int64_t> number = WholeNumber(value);
    if (!number)
        SkipAndFail(value, path, "a known value");
    return *number;
}

double ReadDouble(Cursor& value, const Path& path) {
    if (TypeOf(value) != ondemand::json_type::number)
        SkipAndFail(value, path, "a number");
    double number = 0;
    Check(value.value.get_double().get(number));
    return number;
}

void ReadString(Cursor& value, const Path& path, std::string& out) {
    // A null where the record keeps a plain text leaves the constructor value.
    if (ReadNull(value))
        return;
    if (TypeOf(value) != ondemand::json_type::string)
        SkipAndFail(value, path, "a text");
    std::string_view text;
    Check(value.value.get_string().get(text));
    out.assign(text);
}

void ForEachItem(Cursor& value, const Path& path, FunctionRef<void(Cursor&, std::size_t)> item) {
    if (TypeOf(value) != ondemand::json_type::array)
        SkipAndFail(value, path, "an array");
    ondemand::array array;
    Check(value.value.get_array().get(array));
    // An entry that does not fit fails the list, but only once the list is read through.
    std::optional<SaveFormatError> failure;
    std::size_t index = 0;
    for (auto element : array) {
        ondemand::value entry;
        Check(element.get(entry));
        Cursor cursor(entry, value.depth + 1);
        if (failure) {
            Skip(cursor);
        } else {
            try {
                item(cursor, index);
            } catch (const SaveSyntaxError&) {
                throw;
            } catch (const SaveFormatError& error) {
                failure = error;
            }
        }
        ++index;
    }
    if (failure)
        throw *failure;
}

void ForEachMember(Cursor& value, const Path& path,
                   FunctionRef<void(std::string_view, Cursor&)> member) {
    if (TypeOf(value) != ondemand::json_type::object)
        SkipAndFail(value, path, "an object");
    ondemand::object object;
    Check(value.value.get_object().get(object));
    for (auto field : object) {
        ondemand::field entry;
        Check(std::move(field).get(entry));
        std::string_view key;
        Check(entry.unescaped_key().get(key));
        Cursor cursor(entry.value(), value.depth + 1);
        member(key, cursor);
    }
}

void ParseObject(std::string_view text, FunctionRef<void(Cursor&)> read) {
    // A byte order mark, as some editors write, is not part of the JSON.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    const simdjson::padded_string padded(text);
    ondemand::parser parser;
    ondemand::document document;
    Check(parser.iterate(padded).get(document));
    ondemand::json_type type{};
    Check(document.type().get(type));
    if (type != ondemand::json_type::object)
        Fail(Path{}, "an object");
    ondemand::value top;
    Check(document.get_value().get(top));
    Cursor cursor(top, 0);
    read(cursor);
    const char* after = nullptr;
    if (!document.current_location().get(after))
        throw SaveSyntaxError("not valid JSON (text after the object)");
}

void ParseObject(std::string_view text) {
    auto skip = [](Cursor& top) { Skip(top); };
    ParseObject(text, skip);
}

}  // namespace game::SaveJson

namespace game::SaveJson {

void AppendIndent(std::string& out, int depth) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

void AppendNumber(std::string& out, std::int64_t value) {
    char buffer[24];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

void AppendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[32];
#ifdef __EMSCRIPTEN__
    // The browser toolchain's libc++ has no to_chars for doubles: the fewest significant digits
    // that read back as the same number, as to_chars would give.
    int length = 0;
    for (int digits = 1; digits <= 17; ++digits) {
        length = std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
        if (std::strtod(buffer, nullptr) == value)
            break;
    }
    const std::string_view text(buffer, static_cast<std::size_t>(length));
#else
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
#endif
    out += text;
    // A whole number still reads back as a floating-point number.
    if (text.find_first_of(".e") == std::string_view::npos)
        out += ".0";
}

namespace {

// Length of the valid UTF-8 sequence at `i`, or 0.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    // The second byte has a narrower range after some leads: E0 and F0 would otherwise admit
    // overlong forms, ED surrogates and F4 values above U+10FFFF. ED A0 80 is refused because A0
    // is above 9F.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

}  // namespace

void AppendText(std::string& out, std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    out += '"';
    // Bytes that need no escape are copied as whole runs.
    std::size_t run = 0;
    auto flush = [&](std::size_t end) { out.append(text.data() + run, end - run); };
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = Utf8Length(text, i);
            if (length != 0) {
                i += length;
                continue;
            }
            flush(i);
            out += "\xEF\xBF\xBD";  // U+FFFD for a byte that is not UTF-8
            run = ++i;
            continue;
        }
        if (c >= 0x20 && c != '"' && c != '\\') {
            ++i;
            continue;
        }
        flush(i);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default: {
                const char escape[] = {'\\', 'u', '0', '0', HEX[c >> 4], HEX[c & 0xF]};
                out.append(escape, sizeof escape);
            }
        }
        run = ++i;
    }
    flush(text.size());
    out += '"';
}

}  // namespace game::SaveJson
