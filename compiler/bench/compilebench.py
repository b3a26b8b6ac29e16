#!/usr/bin/env python3
"""Compile speed of vonk against GCC for the 68000.

Compiles a generated C file of about 80,000 lines, and each realistic file
of bench/realistic/, to assembly with vonk (default options) and with
m68k-linux-gnu-gcc -m68000 -S at -O0 and -O2, on the same preprocessed
input; prints the median processor times side by side and the ratios. vonk must be at
least 5 times faster than -O0 and 20 times faster than -O2 on the generated
file and on the realistic files taken together; the exit status is 1 when
it is not (2 when a compiler fails).

usage: compilebench.py [path/to/vonk] [runs]
"""
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
GCC = "m68k-linux-gnu-gcc"


def generated_function(i):
    """One function of about 40 lines: loops, a switch, calls, structures,
    pointers, arithmetic of several widths."""
    return f"""
static long helper{i}(long a, long b)
{{
    return a * 3 + b / 7 - (a ^ b) % 5;
}}

long work{i}(struct rec *r, int n, const char *s)
{{
    long total = 0;
    int k;
    unsigned short u = (unsigned short)n;
    char buf[32];
    for (k = 0; k < n; k++) {{
        total += r[k % 4].a * (k + {i % 17}) - r[k % 4].b;
        if (total > 100000L)
            total -= helper{i}(total, k);
        else if (s[k % 8] == 'x')
            total += u >> 2;
    }}
    switch (n & 15) {{
    case 0: total += 1; break;
    case 1: total += 3; break;
    case 2: total -= 5; break;
    case 3: total *= 2; break;
    case 5: total /= 3; break;
    case 8: total <<= 1; break;
    case 13: total = -total; break;
    default: total ^= {i};
    }}
    k = 0;
    while (k < 31 && s[k]) {{
        buf[k] = (char)(s[k] + 1);
        k++;
    }}
    buf[k] = 0;
    do {{
        total += buf[--k];
    }} while (k > 0);
    r->a = total;
    return total + helper{i}(r->b, n);
}}
"""


def generated_file(lines_wanted):
    head = "struct rec { long a; long b; char tag[8]; };\n"
    parts = [head]
    lines = head.count("\n")
    i = 0
    while lines < lines_wanted:
        f = "\n".join(line for line in generated_function(i).split("\n") if line.strip()) + "\n"
        parts.append(f)
        lines += f.count("\n")
        i += 1
    return "".join(parts)


def child_cpu():
    u = resource.getrusage(resource.RUSAGE_CHILDREN)
    return u.ru_utime + u.ru_stime


def median_time(argv, runs):
    """Median processor time (user and system, the program and the
    programs it runs): the machine is shared, so wall time is noise."""
    times = []
    for _ in range(runs):
        start = child_cpu()
        r = subprocess.run(argv, capture_output=True)
        times.append(child_cpu() - start)
        if r.returncode != 0:
            sys.stderr.write(f"{' '.join(argv)} failed:\n{r.stderr.decode(errors='replace')[:2000]}\n")
            sys.exit(2)
    return statistics.median(times)


def preprocess(source, directory, name):
    c_path = os.path.join(directory, name + ".c")
    i_path = os.path.join(directory, name + ".i")
    with open(c_path, "w") as f:
        f.write(source)
    subprocess.run(["cpp", "-P", "-nostdinc", c_path, i_path], check=True)
    return i_path


def measure(vonk, i_path, runs, directory):
    out = os.path.join(directory, "out.s")
    ours = median_time([vonk, i_path, out], runs)
    o0 = median_time([GCC, "-m68000", "-O0", "-S", "-w", "-o", out, i_path], runs)
    o2 = median_time([GCC, "-m68000", "-O2", "-S", "-w", "-o", out, i_path], runs)
    return ours, o0, o2


def main():
    vonk = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "build", "bin", "vonk")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    if not shutil.which(GCC):
        print(f"{GCC} not found")
        return 2
    ok = True
    with tempfile.TemporaryDirectory() as d:
        rows = []
        gen = preprocess(generated_file(80_000), d, "generated")
        with open(gen) as f:
            count = sum(1 for _ in f)
        rows.append((f"generated ({count} lines)", *measure(vonk, gen, runs, d)))
        real_dir = os.path.join(HERE, "realistic")
        sums = [0.0, 0.0, 0.0]
        for name in sorted(os.listdir(real_dir)):
            if not name.endswith(".c"):
                continue
            with open(os.path.join(real_dir, name)) as f:
                i_path = preprocess(f.read(), d, name[:-2])
            t = measure(vonk, i_path, runs, d)
            rows.append((name, *t))
            sums = [a + b for a, b in zip(sums, t)]
        rows.append(("realistic files together", *sums))
        print(f"{'input':32} {'vonk':>9} {'gcc -O0':>9} {'gcc -O2':>9} {'x -O0':>7} {'x -O2':>7}")
        for name, ours, o0, o2 in rows:
            print(f"{name:32} {ours:9.3f} {o0:9.3f} {o2:9.3f} {o0 / ours:7.1f} {o2 / ours:7.1f}")
        for name, ours, o0, o2 in (rows[0], rows[-1]):
            if o0 / ours < 5 or o2 / ours < 20:
                print(f"too slow on {name}: needs 5x against -O0 and 20x against -O2")
                ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
