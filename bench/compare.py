#!/usr/bin/env python3
"""Builds of one Google Benchmark program side by side, in alternating rounds.

    bench/compare.py PROGRAM [rounds] [NAME=PATH ...] [-- benchmark options]

PROGRAM is the program's path below the build folder (BUILD_DIR, or build), such as
bench/linkfinder/bench_harvest; NAME=PATH adds another build of it (an earlier one). Each round runs
every build once with five repetitions; at the end each benchmark gets, for each build, the median
and the least time of all its repetitions (processor time; wall time where the benchmark times a
child process itself), and the ratio of the medians to the first build's. On a machine that other work shares, single runs move by a third: the rounds spread that
over the builds alike.
"""
import json
import os
import statistics
import subprocess
import sys

args = sys.argv[1:]
extra = []
if "--" in args:
    extra = args[args.index("--") + 1:]
    args = args[:args.index("--")]
root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = os.environ.get("BUILD_DIR", os.path.join(root, "build"))
program = args.pop(0)
rounds = int(args.pop(0)) if args and args[0].isdigit() else 5
builds = [("this", os.path.join(build, program))] + [tuple(a.split("=", 1)) for a in args]

times = {}  # benchmark -> build -> processor times (ms)
for _ in range(rounds):
    for name, path in builds:
        output = subprocess.run([path, "--benchmark_repetitions=5", "--benchmark_format=json", *extra],
                                capture_output=True, text=True, check=True).stdout
        for run in json.loads(output)["benchmarks"]:
            if run.get("run_type") == "iteration":
                scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[run.get("time_unit", "ns")]
                # A benchmark that times a child process itself (manual time) reports it as real time.
                measured = run["real_time"] if run["run_name"].endswith("/manual_time") else run["cpu_time"]
                times.setdefault(run["run_name"], {}).setdefault(name, []).append(measured * scale)

print(f"{rounds} rounds of 5 repetitions; time a run, median (least)")
for benchmark, by_build in times.items():
    first = statistics.median(by_build[builds[0][0]])
    cells = [f"{name} {statistics.median(t):8.2f} ({min(t):.2f}) ms {statistics.median(t) / first:5.2f}x"
             for name, t in by_build.items()]
    print(f"{benchmark:<36} " + "   ".join(cells))
