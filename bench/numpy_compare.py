#!/usr/bin/python3
"""Times the engine's Pearson test on all threads against the numpy version, interleaved.

Each round runs, at N = 20 and at N = 200, parallel_bench's all-thread Pearson case (1,000,000
series) and bench/pearson_numpy.py in turn, the order alternating from round to round, so a
change in the machine's load falls on both. Prints every round's rates and, per N, the medians
and the median of the rounds' ratios project / numpy (target at least 3).

    bench/numpy_compare.py [--bench build/bench/bench/parallel_bench] [--rounds 5]

Debian's python3-numpy serves /usr/bin/python3, hence the interpreter above.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

import pearson_numpy  # exits with a message when numpy is missing

LENGTHS = (20, 200)
# Series per numpy run: about a second each, enough for a steady rate.
NUMPY_SERIES = {20: 1_000_000, 200: 200_000}
TARGET = 3.0


def project_rate(bench, length):
    """Series per second of parallel_bench's all-thread Pearson case at N = length."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        command = [bench, f"--benchmark_filter=^Pearson/N:{length}/threads:all/",
                   f"--benchmark_out={out.name}", "--benchmark_out_format=json"]
        done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                              text=True, check=False)
        if done.returncode != 0:
            sys.exit(f"{' '.join(command)} failed ({done.returncode}):\n{done.stderr}")
        runs = json.load(out)["benchmarks"]
    if len(runs) != 1:
        sys.exit(f"{bench}: expected one Pearson case at N = {length}, got {len(runs)}")
    return runs[0]["items_per_second"]


def load_average():
    with open("/proc/loadavg", encoding="ascii") as file:
        return file.read().strip()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default_bench = os.path.join(here, "..", "build", "bench", "bench", "parallel_bench")
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    parser.add_argument("--bench", default=os.path.normpath(default_bench),
                        help="the parallel_bench binary of a Release build")
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    if not os.access(args.bench, os.X_OK):
        sys.exit(f"{args.bench} is missing: build it first "
                 "(cmake --build build/bench --target parallel_bench)")

    print(f"Threads: {os.cpu_count()}, load before: {load_average()}")
    rates = {length: {"project": [], "numpy": []} for length in LENGTHS}
    for round_number in range(args.rounds):
        for length in LENGTHS:
            timers = [("project", lambda n=length: project_rate(args.bench, n)),
                      ("numpy", lambda n=length: pearson_numpy.series_per_second(
                          n, NUMPY_SERIES[n], seed=round_number + 1))]
            if round_number % 2 == 1:
                timers.reverse()
            for name, timer in timers:
                rates[length][name].append(timer())
            project = rates[length]["project"][-1]
            numpy = rates[length]["numpy"][-1]
            print(f"round {round_number + 1}  N = {length:<3}  project {project:>12,.0f}/s  "
                  f"numpy {numpy:>12,.0f}/s  ratio {project / numpy:5.2f}", flush=True)

    print(f"\nMedians over {args.rounds} rounds (series per second), target ratio >= {TARGET:g}:")
    for length in LENGTHS:
        project = rates[length]["project"]
        numpy = rates[length]["numpy"]
        ratio = statistics.median(p / q for p, q in zip(project, numpy))
        print(f"  N = {length:<3}  project {statistics.median(project):>12,.0f}  "
              f"numpy {statistics.median(numpy):>12,.0f}  ratio {ratio:5.2f}")
    print(f"Load after: {load_average()}")


if __name__ == "__main__":
    main()
