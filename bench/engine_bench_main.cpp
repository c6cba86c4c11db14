// Main of the benchmarks of the engine alone.
#include "bench_run.h"

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
