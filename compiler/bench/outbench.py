#!/usr/bin/env python3
"""Output speed of vonk's initialised data against the host's m68k GCC.

Generates one translation unit of 100,000 initialised file-level objects of
every kind (integers of each width, floating values, strings, arrays,
structures with padding and bit fields, unions, pointers to objects and
functions with offsets, string literals), each some tens of bytes, compiles it to assembly with `vonk` and with
`m68k-linux-gnu-gcc -O0 -S` several times each, and prints the median
processor times and their ratio. vonk must report nothing, end with 0, and be at
least 5 times faster; the script ends with 1 otherwise.

usage: outbench.py [path/to/vonk] [runs] [objects]
"""
import os
import resource
import statistics
import subprocess
import sys
import tempfile

HEADER = """struct rec { char tag; int count; short small; double weight; char name[6]; };
struct bits { unsigned lo:3, mid:9; int hi:12; long after; };
union either { long l; char c[4]; };
int target(void);
int target(void) { return 0; }
"""

# Each form takes the object's number i (and m, b derived from it); eight
# forms in turn, each object holding some tens of bytes of data, as tables,
# records and texts of real programs do.
FORMS = [
    "int i_{i}[8] = {{ {i}, -{m}, {b}, 0x{i}, {m} * 3, -1, {i} / 7, 65536 }};\n",
    "short s_{i}[6] = {{ -{m}, {b}, 0, 32767, -32768, {i} & 255 }};\nunsigned char c_{i}[12] = \"abc{b}\\001\\377\";\n",
    "double d_{i}[3] = {{ {i}.25e-3, -{m}.5, 1e{b} }};\nfloat f_{i}[4] = {{ -{m}.5f, 0.1f, 1e-40f, {b} }};\n",
    "char t_{i}[] = \"text number {i} of the table\\n\";\n",
    "long a_{i}[8] = {{ {i}, -{m}, 0x{i}L, {b}, {m}L << 8, 0, -{i}, {b} * {m} }};\n",
    "struct rec r_{i}[2] = {{ {{ 'x', {i}, -{b}, {m}.5, \"n{b}\" }}, {{ 'y', -{m}, {b}, 0.5, \"z\" }} }};\n",
    "struct bits b_{i}[3] = {{ {{ {b} & 7, {m} & 511, -{b}, {i} }}, {{ 1, 2, 3, 4 }} }};\n"
    "union either u_{i}[2] = {{ {{ {i} }}, {{ -{m} }} }};\n",
    "long *p_{i}[3] = {{ &a_{j}[2], a_{j} + 5, 0 }};\nint (*g_{i}[2])(void) = {{ target, 0 }};\n"
    "char *q_{i}[2] = {{ t_{k} + 1, \"literal {m}\" }};\n",
]


def generate(objects):
    parts = [HEADER]
    count = 0
    i = 0
    while count < objects:
        form = FORMS[i % len(FORMS)]
        # Pointers refer to earlier arrays (forms 4 and 3 of the same round).
        j = i - 3
        k = i - 4
        parts.append(form.format(i=i, m=i % 1000 + 1, b=i % 200, j=j, k=k))
        count += form.count(";\n")
        i += 1
    return "".join(parts), count


def timed(argv, runs):
    """Median processor time (user plus system) of the program: the machine
    is shared, so elapsed time would measure the other users as well."""
    times = []
    for _ in range(runs):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        r = subprocess.run(argv, capture_output=True, text=True)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        times.append(after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime)
        if r.returncode != 0:
            sys.exit(f"{argv[0]} failed with {r.returncode}: {r.stderr[:2000]}")
    return statistics.median(times), r


def main():
    vonk = sys.argv[1] if len(sys.argv) > 1 else "build/bin/vonk"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    objects = int(sys.argv[3]) if len(sys.argv) > 3 else 100000
    source, count = generate(objects)
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "data.c")
        with open(path, "w") as f:
            f.write(source)
        ours, r = timed([vonk, path, os.path.join(d, "vonk.s")], runs)
        if r.stderr:
            sys.exit("vonk reported: " + r.stderr[:2000])
        gcc, _ = timed(["m68k-linux-gnu-gcc", "-O0", "-S", "-w", "-o", os.path.join(d, "gcc.s"), path], runs)
        size = os.path.getsize(os.path.join(d, "vonk.s"))
    ratio = gcc / ours
    print(f"{count} initialised objects, {len(source.splitlines())} lines, {size} bytes of assembly")
    print(f"vonk                     {ours:8.3f} s")
    print(f"m68k-linux-gnu-gcc -O0 -S {gcc:8.3f} s  (processor time, median of {runs})")
    print(f"ratio                    {ratio:8.1f} (at least 5 required)")
    return 0 if ratio >= 5 else 1


if __name__ == "__main__":
    sys.exit(main())
