#include "story/ChapterScript.h"

#include <simdjson.h>

#include "story/ContentJson.h"
#include "story/JsonText.h"

namespace game {

namespace {

// Walks the members of an object and insists on the given names in the given order.
class ExactMembers {
public:
    ExactMembers(const ContentJson& json, simdjson::ondemand::object object, std::string path)
        : reader(json), where(std::move(path)) {
        reader.Check(object.begin().get(it), [&] { return where; });
        reader.Check(object.end().get(end), [&] { return where; });
    }

    // The value of the next member, which must be called `name`.
    simdjson::ondemand::value Next(std::string_view name) {
        Advance();
        if (it == end) {
            reader.Fail(where, "expected the member \"" + std::string(name) + "\"");
        }
        simdjson::ondemand::field field;
        reader.Check(std::move(*it).get(field), [&] { return where; });
        const std::string_view key = reader.Key(field, [&] { return where; });
        if (key != name) {
            reader.Fail(where, "expected the member \"" + std::string(name) + "\", found \"" +
                                   std::string(key) + "\"");
        }
        started = true;
        return field.value();
    }

    void Done() {
        Advance();
        if (it != end) {
            reader.Fail(where, "a member the chapter format does not have");
        }
    }

private:
    // Steps past the member read last, once its value has been read (an on-demand walk).
    void Advance() {
        if (started) {
            ++it;
            started = false;
        }
    }

    const ContentJson& reader;
    std::string where;
    simdjson::ondemand::object_iterator it;
    simdjson::ondemand::object_iterator end;
    bool started = false;
};

}  // namespace

ChapterScript ChapterScript::Parse(std::string_view json, std::string_view fileName) {
    ContentJson reader(fileName);
    simdjson::ondemand::parser parser;
    simdjson::ondemand::document document;
    const simdjson::padded_string padded(json);
    simdjson::ondemand::object top = reader.TopObject(parser, padded, document);
    ChapterScript script;
    ExactMembers members(reader, top, "");
    auto here = [](std::string path) { return [path] { return path; }; };
    simdjson::ondemand::value value = members.Next("StartID");
    script.StartID = reader.Int32(value, here("StartID"));
    value = members.Next("Name");
    script.Name = std::string(reader.Text(value, here("Name")));
    value = members.Next("Nodes");
    simdjson::ondemand::array nodes = reader.Array(value, here("Nodes"));
    std::size_t index = 0;
    for (auto element : nodes) {
        const std::string at = "Nodes[" + std::to_string(index++) + "]";
        simdjson::ondemand::value nodeValue;
        reader.Check(std::move(element).get(nodeValue), here(at));
        ExactMembers fields(reader, reader.Object(nodeValue, here(at)), at);
        Node node;
        value = fields.Next("ID");
        node.ID = reader.Int32(value, here(at + ".ID"));
        value = fields.Next("NodeType");
        node.NodeType = std::string(reader.Text(value, here(at + ".NodeType")));
        value = fields.Next("Tag");
        node.Tag = std::string(reader.Text(value, here(at + ".Tag")));
        value = fields.Next("Extra");
        node.Extra = std::string(reader.Text(value, here(at + ".Extra")));
        value = fields.Next("IsEnd");
        node.IsEnd = reader.Bool(value, here(at + ".IsEnd"));
        value = fields.Next("IsPlayer");
        node.IsPlayer = reader.Bool(value, here(at + ".IsPlayer"));
        value = fields.Next("Texts");
        simdjson::ondemand::array texts = reader.Array(value, here(at + ".Texts"));
        std::size_t t = 0;
        for (auto textElement : texts) {
            const std::string textAt = at + ".Texts[" + std::to_string(t++) + "]";
            simdjson::ondemand::value textValue;
            reader.Check(std::move(textElement).get(textValue), here(textAt));
            ExactMembers textFields(reader, reader.Object(textValue, here(textAt)), textAt);
            Text text;
            value = textFields.Next("Text");
            text.Text = std::string(reader.Text(value, here(textAt + ".Text")));
            value = textFields.Next("Next");
            text.Next = reader.Int32(value, here(textAt + ".Next"));
            textFields.Done();
            node.Texts.push_back(std::move(text));
        }
        fields.Done();
        script.Nodes.push_back(std::move(node));
    }
    members.Done();
    return script;
}

std::string ChapterScript::ToJson() const {
    std::string out;
    out.reserve(Nodes.size() * 256);
    auto member = [&out](int level, std::string_view name) {
        JsonText::Indent(out, level);
        JsonText::AppendQuoted(out, name);
        out += ": ";
    };
    out += "{\n";
    member(1, "StartID");
    out += std::to_string(StartID) + ",\n";
    member(1, "Name");
    JsonText::AppendQuoted(out, Name);
    out += ",\n";
    member(1, "Nodes");
    if (Nodes.empty()) {
        out += "[]\n";
    } else {
        out += "[\n";
        for (std::size_t n = 0; n < Nodes.size(); ++n) {
            const Node& node = Nodes[n];
            JsonText::Indent(out, 2);
            out += "{\n";
            member(3, "ID");
            out += std::to_string(node.ID) + ",\n";
            member(3, "NodeType");
            JsonText::AppendQuoted(out, node.NodeType);
            out += ",\n";
            member(3, "Tag");
            JsonText::AppendQuoted(out, node.Tag);
            out += ",\n";
            member(3, "Extra");
            JsonText::AppendQuoted(out, node.Extra);
            out += ",\n";
            member(3, "IsEnd");
            out += node.IsEnd ? "true,\n" : "false,\n";
            member(3, "IsPlayer");
            out += node.IsPlayer ? "true,\n" : "false,\n";
            member(3, "Texts");
            if (node.Texts.empty()) {
                out += "[]\n";
            } else {
                out += "[\n";
                for (std::size_t t = 0; t < node.Texts.size(); ++t) {
                    JsonText::Indent(out, 4);
                    out += "{\n";
                    member(5, "Text");
                    JsonText::AppendQuoted(out, node.Texts[t].Text);
                    out += ",\n";
                    member(5, "Next");
                    out += std::to_string(node.Texts[t].Next) + "\n";
                    JsonText::Indent(out, 4);
                    out += t + 1 < node.Texts.size() ? "},\n" : "}\n";
                }
                JsonText::Indent(out, 3);
                out += "]\n";
            }
            JsonText::Indent(out, 2);
            out += n + 1 < Nodes.size() ? "},\n" : "}\n";
        }
        JsonText::Indent(out, 1);
        out += "]\n";
    }
    out += "}\n";
    return out;
}

}  // namespace game
