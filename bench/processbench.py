"""What the whole-process benchmarks share: the builds of sitelark-cli to run, taken from the
command line ([rounds] [NAME=PATH ...]), and the wall and processor time of one child process."""
import os
import resource
import subprocess
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def rounds_and_programs(args, default_rounds=5):
    """The number of rounds and (name, path) of each build: this tree's build first, then the
    NAME=PATH arguments (earlier builds, to compare)."""
    args = list(args)
    rounds = int(args.pop(0)) if args and args[0].isdigit() else default_rounds
    build = os.environ.get("BUILD_DIR", os.path.join(root, "build"))
    programs = [("sitelark-cli", os.path.join(build, "sitelark", "cli", "sitelark-cli"))]
    programs += [tuple(a.split("=", 1)) for a in args]
    return rounds, programs


def cpu_time():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def run(command, stdin=subprocess.DEVNULL):
    """The wall time and the processor time (user and system) of one run."""
    start, start_cpu = time.perf_counter(), cpu_time()
    subprocess.run(command, stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start, cpu_time() - start_cpu


def first_line(command, env):
    """The first line a run prints and the wall time until it came; then waits for the end."""
    start = time.perf_counter()
    proc = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True)
    line = proc.stdout.readline()
    elapsed = time.perf_counter() - start
    proc.wait(timeout=30)
    return line.strip(), elapsed
