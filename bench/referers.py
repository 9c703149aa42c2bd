#!/usr/bin/env python3
"""sitelark-cli referers --engines all as a whole process on 100,000 keyword lines, beside dd.

Writes a keyword file like a user's (Russian and English words, most lines with a page) into a
temporary folder, then runs in alternating rounds: the referers command into an empty folder, and
dd writing the same number of bytes from /dev/zero into a file in that folder. Prints for each the
median time and processor time (user and system) and the ratio of the medians to dd's.

    bench/referers.py [rounds] [NAME=PATH ...]

NAME=PATH adds another build of sitelark-cli to the rounds (an earlier one, to compare).
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

import processbench

rounds, programs = processbench.rounds_and_programs(sys.argv[1:])

Lines = 100000
WORDS = ["купить", "seo", "окна", "tools", "Москва", "2012", "недорого", "online"]


def keyword_lines():
    lines = []
    for i in range(Lines):
        line = f"{WORDS[i % 8]} {WORDS[(i // 8) % 8]} {WORDS[(i * 7 + 3) % 8]}"
        if i % 5 != 0:
            line += f";{1 + i % 30}"
        lines.append(line)
    return "\n".join(lines).encode()


def folder_bytes(folder):
    return sum(os.path.getsize(os.path.join(folder, name)) for name in os.listdir(folder))


with tempfile.TemporaryDirectory() as work:
    keywords = os.path.join(work, "keywords.txt")
    with open(keywords, "wb") as f:
        f.write(keyword_lines())
    out = os.path.join(work, "out")

    def fresh_out():
        shutil.rmtree(out, ignore_errors=True)
        os.mkdir(out)
        return out

    sizes = {}
    for name, program in programs:
        subprocess.run([program, "referers", "--engines", "all", "--keywords", keywords, "--out", fresh_out()],
                       stdout=subprocess.DEVNULL, check=True)
        sizes[name] = folder_bytes(out)
    written = sizes[programs[0][0]]
    if any(size != written for size in sizes.values()):
        sys.exit(f"the builds wrote different amounts: {sizes}")
    cases = [("dd", ["dd", "if=/dev/zero", "of=" + os.path.join(out, "dd.bin"), "bs=1M",
                     f"count={written}", "iflag=count_bytes"])]
    cases += [(name, [program, "referers", "--engines", "all", "--keywords", keywords, "--out", out])
              for name, program in programs]
    times = {name: [] for name, _ in cases}
    for _ in range(rounds + 1):  # the first round warms the caches and is not counted
        for name, command in cases:
            fresh_out()
            result = processbench.run(command)
            if _ > 0:
                times[name].append(result)
    print(f"{rounds} rounds, {Lines} keyword lines, {written / 1e6:.1f} MB written")
    dd_wall = statistics.median(wall for wall, _ in times["dd"])
    dd_cpu = statistics.median(cpu for _, cpu in times["dd"])
    for name, _ in cases:
        wall = statistics.median(w for w, _ in times[name])
        cpu = statistics.median(c for _, c in times[name])
        print(f"{name:<20} median {wall * 1000:7.1f} ms ({wall / dd_wall:5.2f}x dd)  "
              f"processor {cpu * 1000:7.1f} ms ({cpu / dd_cpu:5.2f}x dd)")
