// The budgets a bench program checks, printed after its benchmarks as one line each:
//   budget  <what>  <measured>  <ratio to its reference or target>  <target>  MET | FAILED
// so that `make bench` reads as a table. Times are taken side by side in one run.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Mean seconds per iteration of the timed part of each case, by the case's name.
inline std::map<std::string, double>& Seconds() {
    static std::map<std::string, double> seconds;
    return seconds;
}

// Times the body of a benchmark loop by hand, so budgets can compare cases of one run.
class Stopwatch {
public:
    void Start() { start_ = Clock::now(); }
    void Stop() {
        total_ += Clock::now() - start_;
        ++laps_;
    }
    void Record(const std::string& name) const {
        if (laps_ > 0) {
            Seconds()[name] = std::chrono::duration<double>(total_).count() / laps_;
        }
    }
    // The same mean, in milliseconds, as a counter of the benchmark's own line.
    void Show(benchmark::State& state, const std::string& counter) const {
        if (laps_ > 0) {
            state.counters[counter] = std::chrono::duration<double, std::milli>(total_).count() /
                                      static_cast<double>(laps_);
        }
    }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point start_;
    Clock::duration total_{};
    long laps_ = 0;
};

struct Budget {
    std::string what;
    std::string measured;  // a case name, or "a : b" for the ratio (or difference) of two cases
    double target = 0;     // at most this (seconds, or a ratio)
    enum class Kind { Seconds, Ratio, Difference } kind = Kind::Seconds;
};

inline void PrintBudget(const Budget& b) {
    auto& s = Seconds();
    auto at = [&](const std::string& name) -> double {
        auto it = s.find(name);
        return it == s.end() ? -1.0 : it->second;
    };
    double value = -1.0;
    bool known = false;
    std::string shown;
    char buffer[160];
    if (b.kind == Budget::Kind::Seconds) {
        value = at(b.measured);
        known = value >= 0;
        std::snprintf(buffer, sizeof buffer, "%9.3f ms", value * 1e3);
        shown = buffer;
    } else {
        const std::size_t slash = b.measured.find(" : ");
        const double a = at(b.measured.substr(0, slash));
        const double c = at(b.measured.substr(slash + 3));
        known = a >= 0 && c > 0;
        if (known) {
            value = b.kind == Budget::Kind::Ratio ? a / c : a - c;
        }
        std::snprintf(buffer, sizeof buffer,
                      b.kind == Budget::Kind::Ratio ? "%9.2f x " : "%9.3f ms",
                      b.kind == Budget::Kind::Ratio ? value : value * 1e3);
        shown = buffer;
    }
    const bool met = known && value <= b.target;
    const double ratio = b.target != 0 ? value / b.target : 0;
    if (b.kind == Budget::Kind::Ratio) {
        std::snprintf(buffer, sizeof buffer, "target <= %6.2f x ", b.target);
    } else {
        std::snprintf(buffer, sizeof buffer, "target <= %6.1f ms", b.target * 1e3);
    }
    std::printf("budget  %-58s %s  %s  (%5.2f of it)  %s\n", b.what.c_str(),
                known ? shown.c_str() : "  not run   ", buffer, known ? ratio : 0.0,
                known ? (met ? "MET" : "FAILED") : "NOT RUN");
}

// The bench program's main: runs the benchmarks, then prints its budget lines.
inline int RunWithBudgets(int argc, char** argv, const std::vector<Budget>& budgets) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::fflush(stdout);
    for (const Budget& b : budgets) {
        PrintBudget(b);
    }
    return 0;
}

}  // namespace bench
