#!/usr/bin/env python3
"""Time from process start to the main window's first paint, beside a minimal window's.

Runs in alternating rounds, offscreen: the built program with SITELARK_STARTUP_PROBE set (it
prints "shown <resident kB>" at its first paint and quits), and bench_minimalwindow, an empty
window linked to the same Qt libraries that does the same. Prints for each the median time and
its spread, the resident memory then, and the program's ratio to the minimal window: of the
medians, and the median and spread of the ratios paired round by round.

    BUILD_DIR=build bench/startup.py [rounds]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = os.environ.get("BUILD_DIR", os.path.join(root, "build"))
programs = [
    ("Sitelark", os.path.join(build, "sitelark", "Sitelark")),
    ("minimal window", os.path.join(build, "bench", "startup", "bench_minimalwindow")),
]
runs = int(sys.argv[1]) if len(sys.argv) > 1 else 9


def first_paint(program, env):
    """The time to the line "shown <kB>" and the resident kB it gives."""
    start = time.perf_counter()
    proc = subprocess.Popen([program], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True)
    line = proc.stdout.readline()
    elapsed = time.perf_counter() - start
    proc.wait(timeout=30)
    if not line.startswith("shown "):
        sys.exit(f"{program}: unexpected output: {line!r}")
    return elapsed, int(line.split()[1])


times = {name: [] for name, _ in programs}
memory = {name: [] for name, _ in programs}
env = dict(os.environ, QT_QPA_PLATFORM="offscreen", SITELARK_STARTUP_PROBE="1")
with tempfile.TemporaryDirectory() as home:
    env["HOME"] = home
    for i in range(runs):
        # Alternate which one goes first, so that neither always follows the other.
        for name, program in programs if i % 2 == 0 else reversed(programs):
            elapsed, kb = first_paint(program, env)
            times[name].append(elapsed)
            memory[name].append(kb)

print(f"runs: {runs}")
for name, _ in programs:
    ms = [t * 1000 for t in times[name]]
    print(f"{name}: start to first paint median {statistics.median(ms):.0f} ms (min {min(ms):.0f}, max {max(ms):.0f}), "
          f"resident memory then median {statistics.median(memory[name]) / 1024:.1f} MB")
program, reference = (times[name] for name, _ in programs)
paired = sorted(p / r for p, r in zip(program, reference))
print(f"ratio to the minimal window: of the medians {statistics.median(program) / statistics.median(reference):.2f}x, "
      f"paired by round median {statistics.median(paired):.2f}x (min {paired[0]:.2f}, max {paired[-1]:.2f})")
