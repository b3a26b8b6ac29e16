#!/usr/bin/env python3
"""Compile time of one long function against its length.

Writes a function of SMALL statements and one of five times as many (each
statement one of a few everyday shapes: a test of an array element with a
call and an update, an arithmetic assignment, a short loop, a switch),
compiles each with vonk -O several times, the two sizes in turn, and
prints the processor time (user + system) of each run's vonk process: the
fastest and the median of each size and their ratios. With --max-ratio R
the exit status is 1 when the ratio of the fastest runs is R or more
(linear compile time gives 5; other programs sharing the machine only
slow runs down, so the fastest runs are the fairest pair).

usage: longfunc.py path/to/vonk [--small N] [--runs K] [--max-ratio R]
"""
import argparse
import os
import resource
import statistics
import subprocess
import sys
import tempfile

SHAPES = [
    "    if (a[{m8}]) {{ x += {m7}; h({m100}); }}\n",
    "    y = y * 3 + x - a[{m8}];\n",
    "    while (x > {big}) x -= y & 15;\n",
    "    switch (y & 3) {{ case 0: x++; break; case 1: y += {m7}; break; default: h(x); }}\n",
]


def long_function(n):
    out = ["extern int h(int);\n", "int f(int *a)\n{\n    int x = 0, y = 1;\n"]
    for i in range(n):
        out.append(SHAPES[i % len(SHAPES)].format(m8=i % 8, m7=1 + i % 7, m100=i % 100, big=1000 + i))
    out.append("    return x + y;\n}\n")
    return "".join(out)


def cpu_seconds(vonk, source, output):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    r = subprocess.run([vonk, "-O", source, output], capture_output=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if r.returncode != 0:
        sys.exit(f"longfunc.py: vonk failed on {source} (status {r.returncode}):\n{r.stderr.decode(errors='replace')}")
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("vonk")
    p.add_argument("--small", type=int, default=10_000)
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--max-ratio", type=float)
    a = p.parse_args()
    sizes = (a.small, 5 * a.small)
    with tempfile.TemporaryDirectory() as d:
        paths = []
        for n in sizes:
            path = os.path.join(d, f"f{n}.c")
            with open(path, "w") as f:
                f.write(long_function(n))
            paths.append(path)
        out = os.path.join(d, "out.s")
        for path in paths:   # once each before counting: files and program in the page cache
            cpu_seconds(a.vonk, path, out)
        times = ([], [])
        for _ in range(a.runs):
            for k, path in enumerate(paths):
                times[k].append(cpu_seconds(a.vonk, path, out))
    best = [min(t) for t in times]
    median = [statistics.median(t) for t in times]
    for k, n in enumerate(sizes):
        print(f"{n:7d} statements: fastest {best[k]:.3f} s, median {median[k]:.3f} s (processor time)")
    ratio = best[1] / best[0]
    print(f"ratio {sizes[1]} / {sizes[0]}: fastest {ratio:.2f}, median {median[1] / median[0]:.2f}")
    if a.max_ratio is not None and ratio >= a.max_ratio:
        print(f"longfunc.py: the ratio {ratio:.2f} is not under {a.max_ratio}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
