#!/usr/bin/env python3
"""sitelark-cli encode and decode as whole processes on 100 MB of Russian lines, beside cat.

Writes files of about 100 MB into a temporary folder: keyword lines of Russian words with a few
English ones and query signs (UTF-8), and lines of the same words percent-encoded as the program
encodes them, each with LF and with CR LF line ends. Runs in alternating rounds: cat of each file, encode of the plain lines and
decode of the encoded ones, output to /dev/null, and prints for each the median time and the
input megabytes (10^6 bytes) per second, and the median processor time (user and system) of the
process, which other work on a busy machine moves less.

    bench/codec.py [rounds] [NAME=PATH ...]

NAME=PATH adds another build of sitelark-cli to the rounds (an earlier one, to compare).
"""
import os
import random
import statistics
import sys
import tempfile

import processbench

rounds, programs = processbench.rounds_and_programs(sys.argv[1:])

TargetSize = 100 * 1000 * 1000
WORDS = ("купить окна пластиковые Москва недорого цена отзывы доставка ремонт квартир под ключ "
         "ёлка-палка Санкт-Петербург сравнить seo tools 2024 q=1&p=2 www.example.ru/путь").split()
PLAIN = set(b"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789./:_")


def encoded(data):
    return b"".join(bytes([c]) if c in PLAIN else b"+" if c == 32 else b"%%%02X" % c for c in data)


def write_lines(path, words, end=b"\n"):
    """Lines of 2 to 8 words, the same sequence for every word list, to about TargetSize bytes."""
    rng = random.Random(2026)
    block = []
    for _ in range(10000):
        block.append(b" ".join(words[rng.randrange(len(words))] for _ in range(rng.randint(2, 8))) + end)
    block = b"".join(block)
    with open(path, "wb") as f:
        for _ in range(-(-TargetSize // len(block))):
            f.write(block)
    return os.path.getsize(path)


def run(command, path):
    with open(path, "rb") as source:
        return processbench.run(command, stdin=source)


with tempfile.TemporaryDirectory() as folder:
    plain_path = os.path.join(folder, "lines.txt")
    encoded_path = os.path.join(folder, "encoded.txt")
    windows_plain_path = os.path.join(folder, "lines-crlf.txt")
    windows_encoded_path = os.path.join(folder, "encoded-crlf.txt")
    plain_words = [w.encode() for w in WORDS]
    encoded_words = [encoded(w) for w in plain_words]
    sizes = {plain_path: write_lines(plain_path, plain_words),
             encoded_path: write_lines(encoded_path, encoded_words),
             windows_plain_path: write_lines(windows_plain_path, plain_words, b"\r\n"),
             windows_encoded_path: write_lines(windows_encoded_path, encoded_words, b"\r\n")}
    cases = [("cat lines", ["cat"], plain_path), ("cat encoded", ["cat"], encoded_path)]
    for name, program in programs:
        cases.append((f"{name} encode < lines", [program, "encode"], plain_path))
        cases.append((f"{name} decode < encoded", [program, "decode"], encoded_path))
        cases.append((f"{name} encode < CR LF lines", [program, "encode"], windows_plain_path))
        cases.append((f"{name} decode < CR LF encoded", [program, "decode"], windows_encoded_path))
    for _, command, path in cases:  # warm the page cache and the programs
        run(command, path)
    times = {name: [] for name, _, _ in cases}
    for _ in range(rounds):
        for name, command, path in cases:
            times[name].append(run(command, path))
    print(f"{rounds} rounds, input {sizes[plain_path] / 1e6:.0f} MB of lines, {sizes[encoded_path] / 1e6:.0f} MB encoded")
    for name, _, path in cases:
        walls = [wall for wall, _ in times[name]]
        median = statistics.median(walls)
        cpu = statistics.median(cpu for _, cpu in times[name])
        print(f"{name:<40} median {median * 1000:7.1f} ms  {sizes[path] / median / 1e6:7.0f} MB/s  "
              f"(min {min(walls) * 1000:.1f}, max {max(walls) * 1000:.1f} ms)  processor {cpu * 1000:6.1f} ms")
