// Loading the whole story, the string table and every chapter script of the asset folder, against
// the bare simdjson walk of the same bytes that builds the same structures with no checks. The
// files are read once beforehand: both sides parse the same texts in memory.
#include <simdjson.h>

#include <filesystem>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Budget.h"
#include "engine/platform/Files.h"
#include "story/Dialogue.h"
#include "story/StringsProject.h"

namespace {

namespace fs = std::filesystem;
namespace ondemand = simdjson::ondemand;

struct Story {
    std::string strings;
    std::vector<std::pair<std::string, std::string>> chapters;  // file name, text
};

const Story& TheStory() {
    static const Story story = [] {
        if (!fs::exists(engine::Files::AssetsDir() / "Strings.json")) {
            engine::Files::SetAssetsDir("assets");
        }
        Story s;
        s.strings = *engine::Files::Read(engine::Files::AssetPath("Strings.json")).text;
        for (const auto& entry : fs::directory_iterator(engine::Files::AssetsDir())) {
            const std::string name = entry.path().filename().string();
            if (entry.path().extension() == ".json" && name != "Strings.json") {
                s.chapters.emplace_back(name, *engine::Files::Read(entry.path()).text);
            }
        }
        return s;
    }();
    return story;
}

// ---- The floor: the same members walked with no checks, into the same structures ------------

std::unordered_map<std::int32_t, game::StringData> BareStrings(const std::string& text) {
    ondemand::parser parser;
    const simdjson::padded_string padded(text);
    std::unordered_map<std::int32_t, game::StringData> map;
    auto doc = parser.iterate(padded);
    for (auto field : doc["Strings"].get_object()) {
        std::string_view key = field.unescaped_key();
        std::int32_t id = 0;
        for (char c : key) id = id * 10 + (c - '0');
        game::StringData& data = map[id];
        data.ID = id;
        for (auto language : field.value()["Languages"].get_object()) {
            std::string_view code = language.unescaped_key();
            std::string_view value = language.value().get_string();
            (code == "RU" ? data.RU() : data.EN()) = std::string(value);
        }
    }
    return map;
}

struct BareChapter {
    std::string name;
    std::vector<game::Node> nodes;
    std::unordered_map<std::int32_t, const game::Node*> byId;
    const game::Node* start = nullptr;
};

BareChapter BareDialogue(const std::string& text) {
    ondemand::parser parser;
    const simdjson::padded_string padded(text);
    BareChapter chapter;
    std::int32_t startId = 0;
    auto doc = parser.iterate(padded);
    for (auto top : doc.get_object()) {
        std::string_view key = top.unescaped_key();
        if (key == "StartID") {
            startId = static_cast<std::int32_t>(std::int64_t(top.value()));
        } else if (key == "Name") {
            chapter.name = std::string(std::string_view(top.value()));
        } else if (key == "Nodes") {
            for (auto nodeValue : top.value().get_array()) {
                game::Node& node = chapter.nodes.emplace_back();
                for (auto member : nodeValue.get_object()) {
                    std::string_view name = member.unescaped_key();
                    if (name == "ID") {
                        node.ID = static_cast<std::int32_t>(std::int64_t(member.value()));
                    } else if (name == "NodeType") {
                        node.Type = std::string(std::string_view(member.value()));
                    } else if (name == "Tag") {
                        node.Tag = std::string(std::string_view(member.value()));
                    } else if (name == "Extra") {
                        node.Extra = std::string(std::string_view(member.value()));
                    } else if (name == "IsEnd") {
                        node.IsEnd = bool(member.value());
                    } else if (name == "IsPlayer") {
                        node.IsPlayer = bool(member.value());
                    } else if (name == "Texts") {
                        for (auto textValue : member.value().get_array()) {
                            game::Message& message = node.Messages.emplace_back();
                            for (auto textMember : textValue.get_object()) {
                                std::string_view textKey = textMember.unescaped_key();
                                if (textKey == "Text") {
                                    message.Text =
                                        std::string(std::string_view(textMember.value()));
                                } else if (textKey == "Next") {
                                    message.NextID =
                                        static_cast<std::int32_t>(std::int64_t(textMember.value()));
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    for (const game::Node& node : chapter.nodes) chapter.byId.try_emplace(node.ID, &node);
    auto find = [&chapter](std::int32_t id) -> const game::Node* {
        auto found = chapter.byId.find(id);
        return found == chapter.byId.end() ? nullptr : found->second;
    };
    chapter.start = find(startId);
    for (game::Node& node : chapter.nodes) {
        for (game::Message& message : node.Messages) {
            message.Next = message.NextID == -1 ? nullptr : find(message.NextID);
        }
    }
    return chapter;
}

// ---- Cases -------------------------------------------------------------------------------------

void StringsLoader(benchmark::State& state) {
    const Story& story = TheStory();
    bench::Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        auto table = game::StringsProject::Parse(story.strings, "Strings.json");
        watch.Stop();
        benchmark::DoNotOptimize(table);
    }
    watch.Record("strings/loader");
    state.counters["bytes"] = static_cast<double>(story.strings.size());
}

void StringsBare(benchmark::State& state) {
    const Story& story = TheStory();
    bench::Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        auto map = BareStrings(story.strings);
        watch.Stop();
        benchmark::DoNotOptimize(map);
    }
    watch.Record("strings/bare");
}

void ChaptersLoader(benchmark::State& state) {
    const Story& story = TheStory();
    bench::Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        for (const auto& [name, text] : story.chapters) {
            auto dialogue = game::Dialogue::Parse(text, name);
            benchmark::DoNotOptimize(dialogue);
        }
        watch.Stop();
    }
    watch.Record("chapters/loader");
    state.counters["files"] = static_cast<double>(story.chapters.size());
}

void ChaptersBare(benchmark::State& state) {
    const Story& story = TheStory();
    bench::Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        for (const auto& [name, text] : story.chapters) {
            auto chapter = BareDialogue(text);
            benchmark::DoNotOptimize(chapter);
        }
        watch.Stop();
    }
    watch.Record("chapters/bare");
}

BENCHMARK(StringsLoader)->Unit(benchmark::kMillisecond);
BENCHMARK(StringsBare)->Unit(benchmark::kMillisecond);
BENCHMARK(ChaptersLoader)->Unit(benchmark::kMillisecond);
BENCHMARK(ChaptersBare)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    using K = bench::Budget::Kind;
    const int code =
        bench::RunWithBudgets(argc, argv,
                              {{"content load, Strings.json, against the bare simdjson walk",
                                "strings/loader : strings/bare", 1.5, K::Ratio},
                               {"content load, every chapter script, against the bare walk",
                                "chapters/loader : chapters/bare", 1.5, K::Ratio}});
    // The whole story: both parts together.
    auto& s = bench::Seconds();
    if (s.count("strings/loader") && s.count("chapters/loader") && s.count("strings/bare") &&
        s.count("chapters/bare")) {
        s["story/loader"] = s["strings/loader"] + s["chapters/loader"];
        s["story/bare"] = s["strings/bare"] + s["chapters/bare"];
    }
    bench::PrintBudget({"content load, the whole story, against the bare walk",
                        "story/loader : story/bare", 1.5, K::Ratio});
    return code;
}
