#include "LintDocument.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace tools {

namespace {

// What an object is in the files the game reads, so that its members can be checked.
enum class Shape {
    Other,
    Chapter,
    NodeList,
    Node,
    TextList,
    Text,
    StringsFile,
    StringTable,
    StringEntry,
    Languages
};

struct KnownMembers {
    Shape shape;
    std::vector<std::string_view> names;
    const char* message;
};

// The members the loaders read (see Dialogue::Parse and StringsProject::Parse).
const KnownMembers KNOWN[] = {
    {Shape::Chapter, {"StartID", "Name", "Nodes"}, "unknown member (the game skips it)"},
    {Shape::Node,
     {"ID", "NodeType", "Tag", "Extra", "IsEnd", "IsPlayer", "Texts"},
     "unknown member (the game skips it)"},
    {Shape::Text, {"Text", "Next"}, "unknown member (the game skips it)"},
    {Shape::StringsFile, {"Strings"}, "unknown member (the game skips it)"},
    {Shape::StringEntry, {"Languages"}, "unknown member (the game skips it)"},
    {Shape::Languages, {"RU", "EN"}, "not a language of the game (only RU and EN are read)"},
};

// A member name as it reads in a path: quoted when it could be mistaken for path syntax or
// holds control characters.
std::string PathName(const std::string& name) {
    const bool plain = !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '.' || c == '[' ||
               c == ']' || c == '"' || c == '\\';
    });
    return plain ? name : nlohmann::json(name).dump();
}

// Walks every byte of a document, so that text the loaders skip is checked too; keeps the
// first syntax error with the path it was found at, and the members no loader reads.
class DocumentWalk final : public nlohmann::json_sax<nlohmann::json> {
public:
    DocumentWalk(Shape top, std::string_view text, DocumentFindings& findings)
        : top_(top), text_(text), unknown(findings.unknown), syntax(findings.syntax) {}

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }

    bool start_object(std::size_t) override {
        frames_.push_back({ChildShape(false), false, 0, {}, false});
        return true;
    }
    bool key(string_t& name) override {
        Frame& frame = frames_.back();
        frame.key = name;
        frame.named = true;
        for (const KnownMembers& known : KNOWN) {
            if (known.shape == frame.shape &&
                std::find(known.names.begin(), known.names.end(), name) == known.names.end()) {
                unknown.push_back({Path(), known.message});
            }
        }
        return true;
    }
    bool end_object() override { return End(); }
    bool start_array(std::size_t) override {
        frames_.push_back({ChildShape(true), true, 0, {}, false});
        return true;
    }
    bool end_array() override { return End(); }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& error) override {
        // "[json.exception.parse_error.101] parse error at line 1, column 5: <what>; last read:
        // '<token>'": the token is left out, as it may hold the rest of a line.
        std::string what = error.what();
        const std::size_t colon = what.find(": ");
        if (colon != std::string::npos)
            what.erase(0, colon + 2);
        const std::size_t read = what.find("; last read: '");
        if (read != std::string::npos) {
            const std::size_t expected = what.find("'; expected ", read);
            what.erase(read,
                       expected == std::string::npos ? std::string::npos : expected + 1 - read);
        }
        syntax = DocumentFindings::Finding{Path(),
                                           "not valid JSON " + Where(position) + " (" + what + ")"};
        return false;
    }

private:
    struct Frame {
        Shape shape;
        bool array;
        std::size_t index;
        std::string key;  // of the member being read, once `named`
        bool named;
    };

    // The shape of a container that starts at the current position.
    Shape ChildShape(bool array) const {
        if (frames_.empty())
            return array ? Shape::Other : top_;
        const Frame& parent = frames_.back();
        switch (parent.shape) {
            case Shape::Chapter:
                return array && parent.key == "Nodes" ? Shape::NodeList : Shape::Other;
            case Shape::NodeList:
                return array ? Shape::Other : Shape::Node;
            case Shape::Node:
                return array && parent.key == "Texts" ? Shape::TextList : Shape::Other;
            case Shape::TextList:
                return array ? Shape::Other : Shape::Text;
            case Shape::StringsFile:
                return !array && parent.key == "Strings" ? Shape::StringTable : Shape::Other;
            case Shape::StringTable:
                return array ? Shape::Other : Shape::StringEntry;
            case Shape::StringEntry:
                return !array && parent.key == "Languages" ? Shape::Languages : Shape::Other;
            default:
                return Shape::Other;
        }
    }
    bool Value() {
        if (!frames_.empty() && frames_.back().array)
            ++frames_.back().index;
        return true;
    }
    bool End() {
        frames_.pop_back();
        return Value();
    }
    // "Nodes[3].Texts[0].Next", as the loaders name places.
    std::string Path() const {
        std::string path;
        for (const Frame& frame : frames_) {
            if (frame.array) {
                path += "[" + std::to_string(frame.index) + "]";
            } else if (frame.named) {
                if (!path.empty())
                    path += ".";
                path += PathName(frame.key);
            }
        }
        return path;
    }

    // The line and column (in characters, from 1) of the last byte the reader took, given how
    // many it took.
    std::string Where(std::size_t taken) const {
        if (taken == 0 || taken > text_.size())
            return "at the end of the file";
        std::size_t line = 1, column = 0;
        for (std::size_t i = 0; i < taken; ++i) {
            if (text_[i] == '\n') {
                ++line;
                column = 0;
            } else if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) {
                ++column;
            }
        }
        if (text_[taken - 1] == '\n')
            return "at the end of line " + std::to_string(line - 1);
        return "at line " + std::to_string(line) + ", column " + std::to_string(column);
    }

    Shape top_;
    std::string_view text_;
    std::vector<DocumentFindings::Finding>& unknown;
    std::optional<DocumentFindings::Finding>& syntax;
    std::vector<Frame> frames_;
};

}  // namespace

DocumentFindings WalkDocument(bool chapter, std::string_view text) {
    DocumentFindings findings;
    DocumentWalk walk(chapter ? Shape::Chapter : Shape::StringsFile, text, findings);
    nlohmann::json::sax_parse(text, &walk);
    return findings;
}

}  // namespace tools
