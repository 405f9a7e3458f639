#!/usr/bin/env python3
"""Runs the conversions benchmark with repetitions and prints its ratio table.

    bench/ratios.py [--bench build/bench/conversions_bench] [--repetitions 10]
                    [--json saved.json] [--instructions]

Times are medians of the repetitions, in nanoseconds per call. Each ratio is
our time over the reference's, in the same run: fast_float::from_chars for
parsing, std::to_chars(general, 15) for printing, a fast_float + to_chars
pipeline for the whole click that builds its messages as ours does (and
beside it the earlier pipeline with a string per message). Below 1.0 we are
faster.

With --instructions the same tables count instructions per call instead,
under valgrind's callgrind: slower (some minutes), but the same on every run
of the same binary however busy the machine is, where times on a shared
machine move by tens of percent.
"""
import argparse
import json
import re
import subprocess
import sys

SET_SIZE = 10_000  # inputs per set, each call of the benchmark's loop body once per iteration

PARSERS = ["ours", "fast_float", "from_chars", "strtod", "strtold"]
PRINTERS = ["ours", "to_chars", "snprintf"]
CLICKS = ["ours", "pipeline", "two_strings"]
SETS = ["radii", "results", "mixed", "wide"]
# Ratio each set must stay at or below.
PARSE_GOAL = {"radii": 1.0, "results": 1.3, "mixed": 1.3, "wide": 1.3}
PRINT_GOAL = {"radii": 0.6, "results": 0.6, "mixed": 1.0, "wide": 1.0}
CLICK_GOAL = {"radii": 0.6}


def run(bench, repetitions, min_time):
    out = subprocess.run(
        [bench, f"--benchmark_repetitions={repetitions}", "--benchmark_report_aggregates_only=true",
         f"--benchmark_min_time={min_time}", "--benchmark_format=json",
         # Repetitions of all benchmarks in random order, so that a slow spell
         # of a shared machine falls on ours and the references alike.
         "--benchmark_enable_random_interleaving=true"],
        check=True, capture_output=True, text=True).stdout
    return json.loads(out)


def instructions(bench):
    """{(what, set, implementation): instructions per call}, each benchmark
    alone under callgrind, counting only inside the benchmarks' own loops."""
    names = subprocess.run([bench, "--benchmark_list_tests=true"], check=True, capture_output=True,
                           text=True).stdout.split()
    counts = {}
    for name in names:
        run = subprocess.run(
            ["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
             # A minimum time this short gives one run of one iteration, the one counted.
             "--toggle-collect=*LambdaBenchmark*::Run*", bench, f"--benchmark_filter=^{re.escape(name)}$",
             "--benchmark_min_time=0.000001", "--benchmark_format=json"],
            check=True, capture_output=True, text=True)
        collected = int(re.search(r"Collected : (\d+)", run.stderr).group(1))
        iterations = json.loads(run.stdout)["benchmarks"][0]["iterations"]
        what, set_name, impl = name.split("/")
        counts[(what, set_name, impl)] = collected / (iterations * SET_SIZE)
    return counts


def medians(report):
    """{(what, set, implementation): ns per call} from the median aggregates."""
    times = {}
    for b in report["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        what, set_name, impl = b["run_name"].split("/")
        times[(what, set_name, impl)] = 1e9 / b["items_per_second"]
    return times


def table(times, what, impls, reference, goals, unit="ns", also=()):
    """One row per set: each implementation, ours over `reference` against
    its goal, and ours over each of `also`."""
    head = (["set"] + [f"{i} {unit}" for i in impls] + [f"ours / {reference}", "goal"] +
            [f"ours / {a}" for a in also])
    lines = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
    for s in SETS:
        if (what, s, "ours") not in times:
            continue
        row = [s] + [f"{times[(what, s, i)]:.1f}" if (what, s, i) in times else "-" for i in impls]
        ratio = times[(what, s, "ours")] / times[(what, s, reference)]
        goal = goals.get(s)
        mark = "" if goal is None else (" ok" if ratio <= goal else " MISSED")
        row += [f"{ratio:.2f}{mark}", f"<= {goal:.1f}" if goal else "-"]
        row += [f"{times[(what, s, 'ours')] / times[(what, s, a)]:.2f}" for a in also]
        lines.append("| " + " | ".join(row) + " |")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bench", default="build/bench/conversions_bench")
    parser.add_argument("--repetitions", type=int, default=10)
    parser.add_argument("--min-time", default="0.1")
    parser.add_argument("--json", help="read a saved --benchmark_format=json run instead of running")
    parser.add_argument("--instructions", action="store_true",
                        help="count instructions per call under callgrind instead of timing")
    args = parser.parse_args()
    if args.instructions:
        counts = instructions(args.bench)
        print("Text to number (instructions per call)\n")
        print(table(counts, "parse", PARSERS, "fast_float", PARSE_GOAL, "instr"))
        print("\nNumber to text (instructions per call)\n")
        print(table(counts, "print", PRINTERS, "to_chars", PRINT_GOAL, "instr"))
        print("\nWhole click (instructions per click)\n")
        print(table(counts, "click", CLICKS, "pipeline", CLICK_GOAL, "instr", also=["two_strings"]))
        return 0
    if args.json:
        with open(args.json) as f:
            report = json.load(f)
    else:
        report = run(args.bench, args.repetitions, args.min_time)
    times = medians(report)
    print("Text to number (ns per call)\n")
    print(table(times, "parse", PARSERS, "fast_float", PARSE_GOAL))
    print("\nNumber to text (ns per call; the wide set's references print long double)\n")
    print(table(times, "print", PRINTERS, "to_chars", PRINT_GOAL))
    print("\nWhole click (ns per click)\n")
    print(table(times, "click", CLICKS, "pipeline", CLICK_GOAL, also=["two_strings"]))
    if not args.json:
        print("\nInputs that go to the exact path\n")
        print(subprocess.run([args.bench, "--fallbacks"], check=True, capture_output=True, text=True).stdout, end="")
    return 0


if __name__ == "__main__":
    sys.exit(main())
