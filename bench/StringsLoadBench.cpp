// Loading the string table against the bare simdjson walk of the same bytes that builds the same
// map; the "ratio" counter is the budget figure (at most 1.5).
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <chrono>
#include <string>
#include <unordered_map>

#include "story/StringsProject.h"

namespace {

// Ids run up from 10000, so 4000 entries end at 13999. No id repeats, and the map gets one element
// per entry.
std::string MakeTable(int entries) {
    std::string json = "{\"Strings\": {\n";
    for (int i = 0; i < entries; ++i) {
        const std::string id = std::to_string(10000 + i);
        // The separator goes before each entry but the first, which leaves no trailing comma to
        // break the JSON.
        json += (i ? ",\n" : "") + std::string("  \"") + id + "\": {\"Languages\": {\"RU\": \"";
        for (int k = 0; k < 6; ++k) json += "Сорока пишет из города у реки. ";
        json += "\", \"EN\": \"";
        for (int k = 0; k < 6; ++k) json += "Magpie writes from the river town. ";
        json += "\"}}";
    }
    return json + "\n}}\n";
}

// The floor: walk the same members with no checks and fill the same map.
std::unordered_map<std::int32_t, game::StringData> Bare(const std::string& text) {
    simdjson::ondemand::parser parser;
    // On-demand parsing reads past the end of the text, so it needs this padded copy. The cost of
    // the copy counts as part of the bare time.
    simdjson::padded_string padded(text);
    std::unordered_map<std::int32_t, game::StringData> map;
    auto doc = parser.iterate(padded);
    for (auto field : doc["Strings"].get_object()) {
        std::string_view key = field.unescaped_key();
        std::int32_t id = std::stoi(std::string(key));
        game::StringData& data = map[id];
        data.ID = id;
        simdjson::ondemand::object languages = field.value()["Languages"].get_object();
        for (auto language : languages) {
            std::string_view code = language.unescaped_key();
            // The view points into the parser's own buffer, so the text is copied into a
            // std::string before the map outlives the parser.
            std::string_view value = language.value().get_string();
            (code == "RU" ? data.RU() : data.EN()) = std::string(value);
        }
    }
    return map;
}

// Both loaders run in every iteration, so the time the library reports covers the pair; the
// counters tell them apart.
void StringsJsonLoad(benchmark::State& state) {
    const std::string text = MakeTable(4000);
    using Clock = std::chrono::steady_clock;
    Clock::duration loader{}, bare{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        auto table = game::StringsProject::Parse(text);
        auto t1 = Clock::now();
        auto map = Bare(text);
        auto t2 = Clock::now();
        // The results are handed over after t2 is taken, so neither this nor the destruction of
        // the two tables enters either measured span.
        benchmark::DoNotOptimize(table);
        benchmark::DoNotOptimize(map);
        loader += t1 - t0;
        bare += t2 - t1;
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    // The sum over all iterations divided by their number, so this is a mean per load.
    state.counters["loader_ms"] = std::chrono::duration<double, std::milli>(loader).count() /
                                  static_cast<double>(state.iterations());
    state.counters["bare_ms"] = std::chrono::duration<double, std::milli>(bare).count() /
                                static_cast<double>(state.iterations());
    // Both sums use the same clock unit, so raw ticks divide directly: 30 ms against 20 ms gives
    // 1.5.
    state.counters["ratio"] =
        static_cast<double>(loader.count()) / static_cast<double>(bare.count());
}
BENCHMARK(StringsJsonLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
