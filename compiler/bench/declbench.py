#!/usr/bin/env python3
"""Declaration throughput of vonk.

Generates translation units of N file-level declarations (structures,
typedefs, prototypes with function-pointer parameters, enumerations, arrays,
pointers to functions), compiles each with vonk several times and prints the
median time, declarations per second and the ratio of the large to the small
run (linear scaling gives a ratio near N_large / N_small = 20).

usage: declbench.py [path/to/vonk] [runs]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

SMALL, LARGE = 5_000, 100_000


def unit(count):
    lines = []
    i = 0
    while len(lines) < count:
        lines.append(f"typedef struct s{i} {{ int a; char *b; struct s{i} *next; unsigned f : 3; }} t{i};")
        lines.append(f"extern int f{i}(const char *, t{i} *, void (*)(int), ...);")
        lines.append(f"enum e{i} {{ A{i}, B{i} = {i % 1000} + 1, C{i} }};")
        lines.append(f"int arr{i}[sizeof(t{i}) * 2];")
        lines.append(f"extern int (*volatile p{i})(long, double);")
        i += 1
    return "\n".join(lines[:count]) + "\n"


def median_time(vonk, path, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        r = subprocess.run([vonk, path, os.devnull], capture_output=True)
        times.append(time.perf_counter() - start)
        if r.returncode != 0:
            sys.exit(f"vonk failed on {path}:\n{r.stderr.decode()[:2000]}")
    return statistics.median(times)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    vonk = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "build", "bin", "vonk")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    with tempfile.TemporaryDirectory() as tmp:
        results = {}
        for n in (SMALL, LARGE):
            path = os.path.join(tmp, f"decl{n}.c")
            with open(path, "w") as f:
                f.write(unit(n))
            t = median_time(vonk, path, runs)
            results[n] = t
            print(f"{n:7d} declarations: median {t * 1000:8.1f} ms  {n / t:12.0f} declarations/s")
        ratio = results[LARGE] / results[SMALL]
        print(f"ratio {LARGE}/{SMALL}: {ratio:.1f} (linear: {LARGE // SMALL})")


if __name__ == "__main__":
    main()
