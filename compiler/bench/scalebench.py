#!/usr/bin/env python3
"""Scaling of vonk on inputs with many labels or string literals.

Checks (-code=no) a function with many labels and gotos; such a function
followed by as many small functions with a label each; and many string
literals given in sorted order. Each at a small and a twenty times larger
size; prints the median times and the ratio of large to small (linear
scaling gives about 20).

usage: scalebench.py [path/to/vonk] [runs]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

SMALL, LARGE = 5_000, 100_000


def one_function(n):
    body = "".join(f" l{i}: if (k) goto l{i * 7919 % n};\n" for i in range(n))
    return "void f(int k) {\n" + body + "}\n"


def then_small_functions(n):
    return one_function(n) + "".join(f"void g{i}(void) {{ m: goto m; }}\n" for i in range(n))


def sorted_literals(n):
    return "".join(f'char *p{i} = "message {i:07d}";\n' for i in range(n))


def median_time(vonk, path, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        r = subprocess.run([vonk, "-code=no", path], capture_output=True)
        times.append(time.perf_counter() - start)
        if r.returncode != 0 or r.stderr:
            sys.stderr.write(r.stderr.decode(errors="replace")[:2000])
            sys.exit(f"vonk reported problems (status {r.returncode})")
    return statistics.median(times)


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    vonk = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build", "bin", "vonk")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    with tempfile.TemporaryDirectory() as tmp:
        for title, make in (("labels in one function", one_function),
                            ("then as many small functions", then_small_functions),
                            ("sorted string literals", sorted_literals)):
            times = []
            for n in (SMALL, LARGE):
                path = os.path.join(tmp, "scale.c")
                with open(path, "w") as f:
                    f.write(make(n))
                times.append(median_time(vonk, path, runs))
                print(f"{title:30} {n:7d}: {times[-1] * 1000:9.1f} ms")
            print(f"{title:30} ratio {LARGE // SMALL}x size: {times[1] / times[0]:6.1f}")


if __name__ == "__main__":
    main()
