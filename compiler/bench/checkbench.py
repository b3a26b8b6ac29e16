#!/usr/bin/env python3
"""Checking speed of vonk against the host C compiler.

Generates one correct translation unit of about 80,000 lines (structures,
pointers, loops, switch statements, recursion, function pointers, floating
point, string literals and printf calls), checks it with `vonk -code=no`
and with `gcc -fsyntax-only -std=c89` several times each, and prints the
median times and their ratio. vonk must report nothing and end with 0.

usage: checkbench.py [path/to/vonk] [runs] [lines]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

HEADER = """typedef unsigned long size_t;
int printf(const char *format, ...);
int sprintf(char *buffer, const char *format, ...);
size_t strlen(const char *s);
double sqrt(double x);
struct node { int key; double weight; char name[16]; struct node *left, *right; };
typedef int (*visit_fn)(struct node *, void *);
"""

FUNCTION = """
static int count_{i}(struct node *n, void *arg)
{{
    int *total = (int *)arg;
    *total += n->key % {m};
    return n->key > {i};
}}

static int walk_{i}(struct node *n, visit_fn fn, void *arg)
{{
    int hits = 0;
    while (n != 0) {{
        hits += walk_{i}(n->left, fn, arg);
        if ((*fn)(n, arg))
            hits++;
        n = n->right;
    }}
    return hits;
}}

double measure_{i}(struct node *nodes, int count, const char *label)
{{
    double sum = 0.0, sq = 0.0;
    int i, j, total = 0;
    char buffer[64];
    unsigned long mask = {m}UL;
    for (i = 0; i < count; i++) {{
        struct node *n = &nodes[i];
        switch (n->key & 7) {{
        case 0:
            sum += n->weight * 2.5;
            break;
        case 1:
        case 2:
            sq += n->weight * n->weight;
            break;
        case 3:
            for (j = 0; j < {m} && j < count; j++)
                total += nodes[j].key ^ (int)(mask >> (j & 15));
            break;
        default:
            total -= n->key / (i + 1);
            break;
        }}
        if (n->name[0] == 'x' && strlen(n->name) > 3)
            total++;
    }}
    total += walk_{i}(nodes, count_{i}, &total);
    (void)sprintf(buffer, "%s %d %ld", label, total, (long)count);
    if (count > 0)
        (void)printf("%s mean=%f dev=%f\\n", buffer, sum / count, sqrt(sq / count));
    return total > 0 ? sum : -sq;
}}
"""


def unit(lines_wanted):
    parts = [HEADER]
    lines = HEADER.count("\n")
    i = 0
    while lines < lines_wanted:
        text = FUNCTION.format(i=i, m=i % 97 + 3)
        parts.append(text)
        lines += text.count("\n")
        i += 1
    return "".join(parts), lines, i


def median_time(argv, runs):
    times = []
    result = None
    for _ in range(runs):
        start = time.perf_counter()
        result = subprocess.run(argv, capture_output=True)
        times.append(time.perf_counter() - start)
    return statistics.median(times), result


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    vonk = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build", "bin", "vonk")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    wanted = int(sys.argv[3]) if len(sys.argv) > 3 else 80_000
    text, lines, functions = unit(wanted)
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "check.c")
        with open(path, "w") as f:
            f.write(text)
        ours, r = median_time([vonk, "-code=no", path], runs)
        if r.returncode != 0 or r.stderr:
            sys.stderr.write(r.stderr.decode(errors="replace")[:2000])
            sys.exit(f"vonk reported problems (status {r.returncode})")
        gcc, g = median_time(["gcc", "-fsyntax-only", "-std=c89", path], runs)
        if g.returncode != 0:
            sys.stderr.write(g.stderr.decode(errors="replace")[:2000])
            sys.exit("gcc rejected the generated file")
    print(f"file: {lines} lines, {functions * 3} functions, {len(text)} bytes; median of {runs} runs")
    print(f"vonk -code=no            {ours * 1000:9.1f} ms   {lines / ours:12.0f} lines/s")
    print(f"gcc -fsyntax-only -std=c89 {gcc * 1000:7.1f} ms   {lines / gcc:12.0f} lines/s")
    print(f"ratio gcc/vonk           {gcc / ours:9.2f}")
    if ours >= gcc:
        sys.exit("vonk is not faster than gcc -fsyntax-only")


if __name__ == "__main__":
    main()
