#pragma once

#include <simdjson.h>
#include <cstdint>
#include <string>
#include <string_view>

#include "story/ContentError.h"

namespace game {

// Typed reads of simdjson on-demand values that fail with a ContentError naming the file and the
// JSON path. The path is passed as a callable so it is only built when something is wrong.
class ContentJson {
public:
    explicit ContentJson(std::string_view fileName) : file(fileName) {}

    const std::string& FileName() const { return file; }

    [[noreturn]] void Fail(std::string_view path, std::string_view message) const {
        std::string text = file;
        text += ": ";
        if (!path.empty()) {
            text += path;
            text += ": ";
        }
        text += message;
        throw ContentError(text);
    }

    // The top-level object of a whole file; `document` holds the parse and must outlive it.
    simdjson::ondemand::object TopObject(simdjson::ondemand::parser& parser,
                                         const simdjson::padded_string& json,
                                         simdjson::ondemand::document& document) const {
        auto none = [] { return std::string(); };
        Check(parser.iterate(json).get(document), none);
        simdjson::ondemand::object top;
        if (auto error = document.get_object().get(top)) {
            if (error == simdjson::INCORRECT_TYPE) {
                Fail("", "expected an object");
            }
            Check(error, none);
        }
        return top;
    }

    template <class Path>
    void Check(simdjson::error_code error, Path&& path) const {
        if (error) {
            Fail(path(), std::string("not valid JSON (") + simdjson::error_message(error) + ")");
        }
    }

    template <class Path>
    simdjson::ondemand::json_type TypeOf(simdjson::ondemand::value& value, Path&& path) const {
        simdjson::ondemand::json_type type{};
        Check(value.type().get(type), path);
        return type;
    }

    template <class Path>
    std::string_view Text(simdjson::ondemand::value& value, Path&& path) const {
        if (TypeOf(value, path) != simdjson::ondemand::json_type::string) {
            Fail(path(), "expected a text");
        }
        std::string_view text;
        Check(value.get_string().get(text), path);
        return text;
    }

    template <class Path>
    std::int32_t Int32(simdjson::ondemand::value& value, Path&& path) const {
        if (TypeOf(value, path) != simdjson::ondemand::json_type::number) {
            Fail(path(), "expected an integer");
        }
        std::int64_t number = 0;
        if (value.get_int64().get(number) || number < INT32_MIN || number > INT32_MAX) {
            Fail(path(), "expected a 32-bit integer");
        }
        return static_cast<std::int32_t>(number);
    }

    template <class Path>
    bool Bool(simdjson::ondemand::value& value, Path&& path) const {
        if (TypeOf(value, path) != simdjson::ondemand::json_type::boolean) {
            Fail(path(), "expected true or false");
        }
        bool result = false;
        Check(value.get_bool().get(result), path);
        return result;
    }

    template <class Path>
    simdjson::ondemand::object Object(simdjson::ondemand::value& value, Path&& path) const {
        if (TypeOf(value, path) != simdjson::ondemand::json_type::object) {
            Fail(path(), "expected an object");
        }
        simdjson::ondemand::object object;
        Check(value.get_object().get(object), path);
        return object;
    }

    template <class Path>
    simdjson::ondemand::array Array(simdjson::ondemand::value& value, Path&& path) const {
        if (TypeOf(value, path) != simdjson::ondemand::json_type::array) {
            Fail(path(), "expected an array");
        }
        simdjson::ondemand::array array;
        Check(value.get_array().get(array), path);
        return array;
    }

    // The name and value of one member, walking an object in file order.
    template <class Path>
    std::string_view Key(simdjson::ondemand::field& field, Path&& path) const {
        std::string_view key;
        Check(field.unescaped_key().get(key), path);
        return key;
    }

private:
    std::string file;
};

}  // namespace game
