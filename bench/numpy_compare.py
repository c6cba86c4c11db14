#!/usr/bin/python3
"""Times the engine against numpy versions of its Monte Carlo runs, interleaved.

The Pearson simulation test: each round runs, at N = 20 and at N = 200, parallel_bench's all-thread
Pearson case (1,000,000 series) and bench/pearson_numpy.py in turn (target ratio at least 3).
The cross-lag null model: each round runs, at N = 199 and K = 5 and 99, crosslag_bench's blocks of
replicates on one thread (BM_ReplicateBlock) and bench/crosslag_numpy.py, whose lags are summed
directly at K = 5 and come from real FFTs at K = 99, in one process (numpy's element-wise loops,
scipy.fft and Debian's reference BLAS run on one thread; target ratio at least 0.95 at K = 99).
The order alternates from round to round, so a change in the machine's load falls on both. Prints
every round's rates and, per case, the medians and the median of the rounds' ratios
project / numpy.

    bench/numpy_compare.py [--bench build/bench/bench/parallel_bench]
        [--crosslag-bench build/bench/bench/crosslag_bench] [--cases pearson,crosslag] [--rounds 5]

Debian's python3-numpy and python3-scipy serve /usr/bin/python3, hence the interpreter above. Where
OPENBLAS_CORETYPE or OPENBLAS_L2_SIZE is set, which slows a current numpy, unset both for this
command alone: env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE bench/numpy_compare.py ...
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

import crosslag_numpy  # each exits with a message when numpy or scipy is missing
import pearson_numpy

LENGTHS = (20, 200)
# Series per numpy run: about a second each, enough for a steady rate.
NUMPY_SERIES = {20: 4_000_000, 200: 400_000}
TARGET = 3.0
CROSSLAG_LAGS = (5, 99)
# Replicates per numpy run: half a second or more, so the set-up is a small part of it.
CROSSLAG_REPLICATES = 100_000
CROSSLAG_TARGETS = {99: 0.95}


def bench_rate(bench, pattern):
    """Items per second of the one benchmark of `bench` that the filter `pattern` selects."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        command = [bench, f"--benchmark_filter={pattern}",
                   f"--benchmark_out={out.name}", "--benchmark_out_format=json"]
        done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                              text=True, check=False)
        if done.returncode != 0:
            sys.exit(f"{' '.join(command)} failed ({done.returncode}):\n{done.stderr}")
        runs = json.load(out)["benchmarks"]
    if len(runs) != 1:
        sys.exit(f"{bench}: expected one case for {pattern}, got {len(runs)}")
    return runs[0]["items_per_second"]


def load_average():
    with open("/proc/loadavg", encoding="ascii") as file:
        return file.read().strip()


def compare(cases, rounds):
    """Runs each case's (project, numpy) timers alternately for `rounds` rounds; returns the rates
    per case."""
    rates = {label: {"project": [], "numpy": []} for label, _, _ in cases}
    for round_number in range(rounds):
        for label, project_timer, numpy_timer in cases:
            timers = [("project", project_timer),
                      ("numpy", lambda timer=numpy_timer: timer(round_number + 1))]
            if round_number % 2 == 1:
                timers.reverse()
            for name, timer in timers:
                rates[label][name].append(timer())
            project = rates[label]["project"][-1]
            numpy = rates[label]["numpy"][-1]
            print(f"round {round_number + 1}  {label:<14}  project {project:>12,.0f}/s  "
                  f"numpy {numpy:>12,.0f}/s  ratio {project / numpy:5.2f}", flush=True)
    return rates


def print_medians(rates, rounds, unit, targets):
    print(f"\nMedians over {rounds} rounds ({unit} per second):")
    for label, rate in rates.items():
        project = rate["project"]
        numpy = rate["numpy"]
        ratio = statistics.median(p / q for p, q in zip(project, numpy))
        target = f"  (target >= {targets[label]:g})" if label in targets else ""
        print(f"  {label:<14}  project {statistics.median(project):>12,.0f}  "
              f"numpy {statistics.median(numpy):>12,.0f}  ratio {ratio:5.2f}{target}")


def require(binary, target):
    if not os.access(binary, os.X_OK):
        sys.exit(f"{binary} is missing: build it first "
                 f"(cmake --build build/bench --target {target})")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    bench_dir = os.path.join(here, "..", "build", "bench", "bench")
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    parser.add_argument("--bench",
                        default=os.path.normpath(os.path.join(bench_dir, "parallel_bench")),
                        help="the parallel_bench binary of a Release build")
    parser.add_argument("--crosslag-bench",
                        default=os.path.normpath(os.path.join(bench_dir, "crosslag_bench")),
                        help="the crosslag_bench binary of a Release build")
    parser.add_argument("--cases", default="pearson,crosslag",
                        help="a comma-separated choice of pearson and crosslag")
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    chosen = set(args.cases.split(","))
    if not chosen or not chosen <= {"pearson", "crosslag"}:
        sys.exit(f"--cases: expected pearson, crosslag or both, got {args.cases}")

    print(f"Threads: {os.cpu_count()}, load before: {load_average()}")
    if "pearson" in chosen:
        require(args.bench, "parallel_bench")
        print("\nPearson simulation test, the project on all threads:")
        cases = [(f"N = {length}",
                  lambda n=length: bench_rate(args.bench, f"^Pearson/N:{n}/threads:all/"),
                  lambda seed, n=length: pearson_numpy.series_per_second(n, NUMPY_SERIES[n],
                                                                         seed=seed))
                 for length in LENGTHS]
        rates = compare(cases, args.rounds)
        print_medians(rates, args.rounds, "series", {label: TARGET for label, _, _ in cases})
    if "crosslag" in chosen:
        require(args.crosslag_bench, "crosslag_bench")
        print(f"\nCross-lag null model, N = {crosslag_numpy.LENGTH}, Pearson, both on one thread:")
        cases = [(f"K = {lags}",
                  lambda k=lags: bench_rate(args.crosslag_bench,
                                            f"^BM_ReplicateBlock/Pearson/{k}$"),
                  lambda seed, k=lags: crosslag_numpy.replicates_per_second(
                      k, CROSSLAG_REPLICATES, seed=seed))
                 for lags in CROSSLAG_LAGS]
        rates = compare(cases, args.rounds)
        print_medians(rates, args.rounds, "replicates",
                      {f"K = {lags}": target for lags, target in CROSSLAG_TARGETS.items()})
    print(f"Load after: {load_average()}")


if __name__ == "__main__":
    main()
