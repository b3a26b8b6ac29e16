#!/usr/bin/env python3
"""Code-size and speed benchmark of vonk's peephole pass.

Compiles every program twice with zarn -c, once with the pass (-O) and once
without it (-O -Qpeep=no), links each with lunk -M (map listing) and runs it under
qlrun -i. Prints, per program, the text size of the program's own module
(from the map) and the instructions executed, with the ratio of the two
builds. Fails (exit status 1) when a program's output or exit status
differs between the builds, when the pass makes any program larger or
slower, or when the total text shrinks by less than 10%.

usage: peepbench.py BINDIR WORKDIR PROGRAM.c...   (BINDIR holds zarn, lunk, qlrun)
"""
import os
import re
import shutil
import subprocess
import sys

BUILDS = (("without", ["-O", "-Qpeep=no"]), ("with", ["-O"]))
LIMIT = "200000000"
MIN_SHRINK = 0.10


def build_and_run(bindir, work, source, options):
    """Returns (text bytes, instructions, output, status) of one build."""
    name = os.path.splitext(os.path.basename(source))[0]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    shutil.copy(source, work)
    # The source's folder and the one above it (the e2e programs' header).
    folder = os.path.dirname(os.path.abspath(source))
    include = ["-I", folder, "-I", os.path.dirname(folder)]
    zarn = os.path.join(bindir, "zarn")
    run = subprocess.run([zarn] + options + include + ["-c", name + ".c"], cwd=work, capture_output=True, text=True)
    if run.returncode != 0:
        raise RuntimeError(f"{name} {' '.join(options)}: zarn failed ({run.returncode})\n{run.stdout}{run.stderr}")
    run = subprocess.run([os.path.join(bindir, "lunk"), "-M", "-O" + name, name + ".o"], cwd=work,
                         capture_output=True, text=True)
    if run.returncode != 0:
        raise RuntimeError(f"{name}: lunk failed ({run.returncode})\n{run.stdout}{run.stderr}")
    text = None
    for map_name in os.listdir(work):
        if map_name.upper().endswith(".MAP"):
            with open(os.path.join(work, map_name), errors="replace") as f:
                for line in f:
                    m = re.match(r"\s*(\S+)\s*:\s*TEXT=([0-9A-Fa-f]+)", line)
                    if m and m.group(1).startswith(name):
                        text = int(m.group(2), 16)
    if text is None:
        raise RuntimeError(f"{name}: no TEXT line for the module in the map")
    run = subprocess.run([os.path.join(bindir, "qlrun"), "-i", "-l", LIMIT, name], cwd=work,
                         capture_output=True, text=True)
    m = re.search(r"qlrun: (\d+) instructions", run.stderr)
    if not m:
        raise RuntimeError(f"{name}: qlrun printed no instruction count\n{run.stderr}")
    return text, int(m.group(1)), run.stdout, run.returncode


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    bindir, work, sources = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3:]
    problems = []
    totals = {"without": 0, "with": 0}
    print(f"{'program':<12} {'text -peep':>10} {'text +peep':>10} {'ratio':>6} "
          f"{'instr -peep':>12} {'instr +peep':>12} {'ratio':>6}")
    for source in sources:
        name = os.path.splitext(os.path.basename(source))[0]
        results = {}
        for label, options in BUILDS:
            results[label] = build_and_run(bindir, os.path.join(work, label, name), source, options)
        (t0, i0, out0, st0), (t1, i1, out1, st1) = results["without"], results["with"]
        totals["without"] += t0
        totals["with"] += t1
        print(f"{name:<12} {t0:>10} {t1:>10} {t1 / t0:>6.3f} {i0:>12} {i1:>12} {i1 / i0:>6.3f}")
        if out0 != out1 or st0 != st1:
            problems.append(f"{name}: output or exit status differs with the pass")
        if t1 > t0:
            problems.append(f"{name}: the pass makes the text larger ({t0} -> {t1})")
        if i1 > i0:
            problems.append(f"{name}: the pass makes the program slower ({i0} -> {i1} instructions)")
    t0, t1 = totals["without"], totals["with"]
    shrink = 1 - t1 / t0
    print(f"{'total':<12} {t0:>10} {t1:>10} {t1 / t0:>6.3f}   (text {shrink:.1%} smaller)")
    if shrink < MIN_SHRINK:
        problems.append(f"the total text shrinks by {shrink:.1%}, less than {MIN_SHRINK:.0%}")
    for p in problems:
        print("FAIL: " + p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
