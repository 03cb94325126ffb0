// The chat list the quest scene builds (its bubble templates, real fonts, no window) holding
// 30, 10,000 and 30,000 bubbles, each built in a fresh process: the peak resident memory of that
// process, against the budgets of a chat whose memory stays flat in its length.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchChat.h"

namespace {

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Runs this program as a child that builds the chat and says its peak; -1 when it fails.
long ChildPeakKilobytes(const char* self, int bubbles) {
    const std::string command = std::string("'") + self + "' --child " + std::to_string(bubbles);
    FILE* child = popen(command.c_str(), "r");
    if (child == nullptr) {
        return -1;
    }
    long kilobytes = -1;
    if (std::fscanf(child, "%ld", &kilobytes) != 1) {
        kilobytes = -1;
    }
    return pclose(child) == 0 ? kilobytes : -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--child") {
        benchchat::MakeChat(std::atoi(argv[2]));
        std::printf("%ld\n", PeakKilobytes());
        return 0;
    }
    struct Case {
        int bubbles;
        const char* shown;
        double targetMegabytes;
    };
    const Case cases[] = {{30, "30", 0}, {10000, "10,000", 110}, {30000, "30,000", 130}};
    for (const Case& c : cases) {
        const long kilobytes = ChildPeakKilobytes(argv[0], c.bubbles);
        const double megabytes = static_cast<double>(kilobytes) / 1024.0;
        std::printf("chat list of %s bubbles: peak %.1f MB\n", c.shown, megabytes);
        if (c.targetMegabytes <= 0) {
            continue;
        }
        const bool known = kilobytes > 0;
        const std::string what = std::string("chat list peak memory, ") + c.shown + " bubbles";
        std::printf("budget  %-58s %9.1f MB  target <= %6.1f MB  (%5.2f of it)  %s\n", what.c_str(),
                    megabytes, c.targetMegabytes, megabytes / c.targetMegabytes,
                    !known                           ? "NOT RUN"
                    : megabytes <= c.targetMegabytes ? "MET"
                                                     : "FAILED");
    }
    return 0;
}
