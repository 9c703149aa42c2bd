#!/usr/bin/env python3
"""Time from process start to the main window's first paint, and resident memory then.

Runs the built program several times offscreen with SITELARK_STARTUP_PROBE set (the program
prints "shown <resident kB>" at its first paint and quits) and prints the median figures.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = os.environ.get("BUILD_DIR", os.path.join(root, "build"))
program = os.path.join(build, "sitelark", "Sitelark")
runs = int(sys.argv[1]) if len(sys.argv) > 1 else 9

env = dict(os.environ, QT_QPA_PLATFORM="offscreen", SITELARK_STARTUP_PROBE="1")
times, memory = [], []
with tempfile.TemporaryDirectory() as home:
    env["HOME"] = home
    for _ in range(runs):
        start = time.perf_counter()
        proc = subprocess.Popen([program], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True)
        line = proc.stdout.readline()
        elapsed = time.perf_counter() - start
        proc.wait(timeout=30)
        if not line.startswith("shown "):
            sys.exit(f"unexpected output: {line!r}")
        times.append(elapsed)
        memory.append(int(line.split()[1]))

print(f"runs: {runs}")
print(f"start to main window shown: median {statistics.median(times) * 1000:.0f} ms "
      f"(min {min(times) * 1000:.0f}, max {max(times) * 1000:.0f})")
print(f"resident memory then: median {statistics.median(memory) / 1024:.1f} MB")
