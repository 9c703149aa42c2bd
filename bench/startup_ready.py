#!/usr/bin/env python3
"""Time from process start until the main window takes input, past the start-up window.

Runs a copy of the built program in a temporary folder, offscreen, with no maker site and no
update check due, and SITELARK_READY_PROBE set (the program prints "ready" when the start-up
window has closed and the main window is enabled, then quits). Prints the median figure.

A first run with a stand-in updater that ends at once stores today's check in the copy's
settings file, in the program's own date format; the timed runs then find no check due.
"""
import os
import shutil
import statistics
import sys
import tempfile

import processbench

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = os.environ.get("BUILD_DIR", os.path.join(root, "build"))
program = os.path.join(build, "sitelark", "Sitelark")
runs = int(sys.argv[1]) if len(sys.argv) > 1 else 9


with tempfile.TemporaryDirectory() as folder:
    copy = os.path.join(folder, "Sitelark")
    shutil.copy2(program, copy)
    with open(os.path.join(folder, "Settings.ini"), "w") as settings:
        settings.write("[General]\r\nShowKosh=0\r\n")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", SITELARK_READY_PROBE="1", SITELARK_SITE_URL="", HOME=folder)

    updater = os.path.join(folder, "Relayn")
    with open(updater, "w") as stand_in:
        stand_in.write("#!/bin/sh\nexit 0\n")
    os.chmod(updater, 0o755)
    processbench.first_line([copy], env)
    os.remove(updater)
    with open(os.path.join(folder, "Settings.ini")) as settings:
        if "UpdDate=" not in settings.read():
            sys.exit("the first run stored no check date")

    times = []
    for _ in range(runs):
        line, elapsed = processbench.first_line([copy], env)
        if line != "ready":
            sys.exit(f"unexpected output: {line!r}")
        times.append(elapsed)

print(f"runs: {runs}")
print(f"start to main window taking input: median {statistics.median(times) * 1000:.0f} ms "
      f"(min {min(times) * 1000:.0f}, max {max(times) * 1000:.0f})")
