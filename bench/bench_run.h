#pragma once
// What every benchmark program does around its benchmarks: the CPU named in the context printed
// before the table, the rates kept, and after the table each registered share of one benchmark's
// rate in another's (a floor, or what it is compared with), with its target. Every ratio that
// the README quotes is one of these lines, printed by the program itself.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "rate_reporter.h"

struct Share {
    std::string name;   // the benchmark whose rate is shared
    std::string floor;  // the benchmark whose rate it is a share of
    double target = 0;  // the least share wanted; 0 for none
};

struct ShareTable {
    std::string heading;
    std::vector<Share> shares;
};

inline std::vector<ShareTable>& shareTables() {
    static std::vector<ShareTable> tables;
    return tables;
}

// A benchmark file's shares, printed by its program's main after the table.
struct RegisterShares {
    explicit RegisterShares(ShareTable table) { shareTables().push_back(std::move(table)); }
};

// A field of the first processor in /proc/cpuinfo.
inline std::string cpuInfo(const std::string& key) {
    std::ifstream file("/proc/cpuinfo");
    std::string line;
    while (std::getline(file, line)) {
        const std::size_t colon = line.find(':');
        if (line.rfind(key, 0) == 0 && colon != std::string::npos &&
            line.find_last_not_of(" \t", colon - 1) + 1 == key.size()) {
            return line.substr(std::min(line.size(), colon + 2));
        }
    }
    return "unknown";
}

// The processor as the README's tables name it: its model name, family and model.
inline std::string cpuName() {
    return cpuInfo("model name") + " (family " + cpuInfo("cpu family") + ", model " +
           cpuInfo("model") + ")";
}

inline void printShares(const RateReporter& reporter, const ShareTable& table) {
    bool heading = false;
    for (const Share& share : table.shares) {
        const auto rate = reporter.rates.find(share.name);
        const auto floor = reporter.rates.find(share.floor);
        if (rate == reporter.rates.end() || floor == reporter.rates.end()) {
            continue;
        }
        if (!heading) {
            std::printf("\n%s:\n", table.heading.c_str());
            heading = true;
        }
        std::printf("  %-34s %6.2f", share.name.c_str(), rate->second / floor->second);
        if (share.target > 0) {
            std::printf(" (target %.2f)", share.target);
        }
        std::printf("\n");
    }
}

// Runs the benchmarks the command line selects and prints the registered shares after them.
inline int runBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::AddCustomContext("CPU", cpuName());
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const ShareTable& table : shareTables()) {
        printShares(reporter, table);
    }
    benchmark::Shutdown();
    return 0;
}
