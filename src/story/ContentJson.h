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
        // An empty path stands for the whole file, so it is left out with its separator: "a.json:
        // Nodes[2].ID: missing" against "a.json: expected an object".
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
        // iterate indexes the text but leaves much of the syntax to be checked lazily, so errors
        // can still surface in later reads and those need Check too.
        Check(parser.iterate(json).get(document), none);
        simdjson::ondemand::object top;
        if (auto error = document.get_object().get(top)) {
            // A root of another type, such as an array, can be well-formed JSON, so it must not be
            // reported as invalid.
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
        // type() only peeks at the value and consumes nothing, so the getter can still read it
        // afterwards.
        simdjson::ondemand::json_type type{};
        Check(value.type().get(type), path);
        return type;
    }

    // Each read asks for the value it wants straight away; the kind of the value is looked at
    // only when that fails, to say what was wrong.
    template <class Path>
    std::string_view Text(simdjson::ondemand::value& value, Path&& path) const {
        std::string_view text;
        if (auto error = value.get_string().get(text)) {
            Refuse(error, value, simdjson::ondemand::json_type::string, "expected a text", path);
        }
        return text;
    }

    template <class Path>
    std::int32_t Int32(simdjson::ondemand::value& value, Path&& path) const {
        std::int64_t number = 0;
        if (value.get_int64().get(number)) {
            if (TypeOf(value, path) != simdjson::ondemand::json_type::number) {
                Fail(path(), "expected an integer");
            }
            Fail(path(), "expected a 32-bit integer");
        }
        if (number < INT32_MIN || number > INT32_MAX) {
            Fail(path(), "expected a 32-bit integer");
        }
        return static_cast<std::int32_t>(number);
    }

    template <class Path>
    bool Bool(simdjson::ondemand::value& value, Path&& path) const {
        bool result = false;
        if (auto error = value.get_bool().get(result)) {
            Refuse(error, value, simdjson::ondemand::json_type::boolean, "expected true or false",
                   path);
        }
        return result;
    }

    template <class Path>
    simdjson::ondemand::object Object(simdjson::ondemand::value& value, Path&& path) const {
        simdjson::ondemand::object object;
        if (auto error = value.get_object().get(object)) {
            Refuse(error, value, simdjson::ondemand::json_type::object, "expected an object", path);
        }
        return object;
    }

    template <class Path>
    simdjson::ondemand::array Array(simdjson::ondemand::value& value, Path&& path) const {
        simdjson::ondemand::array array;
        if (auto error = value.get_array().get(array)) {
            Refuse(error, value, simdjson::ondemand::json_type::array, "expected an array", path);
        }
        return array;
    }

    // The name and value of one member, walking an object in file order.
    template <class Path>
    std::string_view Key(simdjson::ondemand::field& field, Path&& path) const {
        std::string_view key;
        // Unescaping first lets callers compare with plain names, however the file spells the
        // characters.
        Check(field.unescaped_key().get(key), path);
        return key;
    }

private:
    // A read that failed: the wrong kind of value, or text that is not JSON.
    template <class Path>
    [[noreturn]] void Refuse(simdjson::error_code error, simdjson::ondemand::value& value,
                             simdjson::ondemand::json_type wanted, std::string_view expected,
                             Path&& path) const {
        if (error == simdjson::INCORRECT_TYPE && TypeOf(value, path) != wanted) {
            Fail(path(), expected);
        }
        Check(error, path);
        Fail(path(), expected);
    }

    std::string file;
};

}  // namespace game
