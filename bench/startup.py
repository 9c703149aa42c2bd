#!/usr/bin/env python3
"""Time from process start to the main window's first paint, beside a minimal window's.

Runs in alternating rounds, offscreen: the built program with SITELARK_STARTUP_PROBE set (it
prints "shown <resident kB>" at its first paint and quits), and bench_minimalwindow, an empty
window linked to the same Qt libraries that does the same; also that window with one line of
text, the floor of any window with words (fonts loaded, text laid out). Prints for each the
median time and its spread, the resident memory then, and each program's ratio to the minimal
window and to the one with text: of the medians, and the median and spread of the ratios paired
round by round.

    BUILD_DIR=build bench/startup.py [rounds] [NAME=PATH ...]

NAME=PATH adds another build of the program to the rounds (an earlier one, to compare).
"""
import os
import statistics
import sys
import tempfile

import processbench

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = os.environ.get("BUILD_DIR", os.path.join(root, "build"))
args = sys.argv[1:]
runs = int(args.pop(0)) if args and args[0].isdigit() else 9
programs = [("Sitelark", os.path.join(build, "sitelark", "Sitelark"))]
programs += [tuple(a.split("=", 1)) for a in args]
minimal = os.path.join(build, "bench", "startup", "bench_minimalwindow")
references = [("minimal window", [minimal]), ("minimal window with text", [minimal, "text"])]
programs = [(name, [path]) for name, path in programs] + references


def first_paint(program, env):
    """The time to the line "shown <kB>" and the resident kB it gives."""
    line, elapsed = processbench.first_line(program, env)
    if not line.startswith("shown "):
        sys.exit(f"{' '.join(program)}: unexpected output: {line!r}")
    return elapsed, int(line.split()[1])


times = {name: [] for name, _ in programs}
memory = {name: [] for name, _ in programs}
env = dict(os.environ, QT_QPA_PLATFORM="offscreen", SITELARK_STARTUP_PROBE="1")
with tempfile.TemporaryDirectory() as home:
    env["HOME"] = home
    for i in range(runs):
        # Alternate the order, so that none always follows another.
        for name, program in programs if i % 2 == 0 else reversed(programs):
            elapsed, kb = first_paint(program, env)
            times[name].append(elapsed)
            memory[name].append(kb)

print(f"runs: {runs}")
for name, _ in programs:
    ms = [t * 1000 for t in times[name]]
    print(f"{name}: start to first paint median {statistics.median(ms):.0f} ms (min {min(ms):.0f}, max {max(ms):.0f}), "
          f"resident memory then median {statistics.median(memory[name]) / 1024:.1f} MB")
for name, _ in programs[: -len(references)]:
    for reference, _ in references:
        paired = sorted(p / r for p, r in zip(times[name], times[reference]))
        print(f"{name} to the {reference}: of the medians "
              f"{statistics.median(times[name]) / statistics.median(times[reference]):.2f}x, "
              f"paired by round median {statistics.median(paired):.2f}x "
              f"(min {paired[0]:.2f}, max {paired[-1]:.2f})")
