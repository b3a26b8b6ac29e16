#!/usr/bin/env python3
"""Robustness run of vonk on mutated C programs.

Takes C sources (by default the realistic files of bench/realistic and the
test programs of tests/codegen_stmt_test.cpp), preprocesses them, and makes
mutants by deleting, duplicating, swapping or replacing tokens and by
changing numbers. Every mutant goes through vonk (meant to be a sanitizer
build): a crash, a hang (timeout), a sanitizer report or an internal error
is a failure; a run that exits 0 must write assembly that tesk accepts.
Prints a summary and keeps the failing mutants in the given directory.
The seed makes a run reproducible. Exit status 1 when anything failed.

usage: mutaterun.py VONK TESK [count] [seed] [keep-dir] [vonk options...]
"""
import os
import random
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TOKEN = re.compile(r'"(?:\\.|[^"\\])*"|\'(?:\\.|[^\'\\])*\'|[A-Za-z_]\w*|\d\w*(?:\.\d+)?|<<=|>>=|->|\+\+|--|'
                   r'&&|\|\||[<>=!+\-*/%&|^]=|<<|>>|\S')
REPLACEMENTS = ["+", "-", "*", "/", "%", "<<", ">>", "&", "|", "^", "&&", "||", "==", "<", ">", "=", "+=", "(",
                ")", "{", "}", "[", "]", ";", ",", "?", ":", "*", "&", "!", "~", "++", "--", "0", "1", "-1",
                "32767", "65536", "2147483647", "0x80000000", "1.5", "1e39", "'a'", '"s"', "x", "int", "long",
                "char", "short", "unsigned", "double", "float", "struct", "union", "void", "return", "if",
                "while", "for", "do", "switch", "case 3:", "default:", "break;", "continue;", "goto l;",
                "l:", "register", "static", "sizeof", "->", "."]
MARKS = ("AddressSanitizer", "UndefinedBehaviorSanitizer", "runtime error:", "LeakSanitizer",
         "FATAL error encountered")


def seeds():
    sources = []
    real = os.path.join(HERE, "realistic")
    for name in sorted(os.listdir(real)):
        if name.endswith(".c"):
            with open(os.path.join(real, name)) as f:
                sources.append(f.read())
    test = os.path.join(HERE, "..", "tests", "codegen_stmt_test.cpp")
    if os.path.exists(test):
        with open(test) as f:
            text = f.read()
        helpers = re.search(r'print_helpers = R"\((.*?)\)";', text, re.S)
        for m in re.finditer(r'\{"\w+", R"\((.*?)\)",', text, re.S):
            sources.append((helpers.group(1) if helpers else "") + m.group(1))
    return sources


def preprocess(source, directory):
    path = os.path.join(directory, "seed.c")
    with open(path, "w") as f:
        f.write(source)
    r = subprocess.run(["cpp", "-P", "-nostdinc", path], capture_output=True, text=True)
    return r.stdout if r.returncode == 0 else source


BINARY = ["+", "-", "*", "/", "%", "<<", ">>", "&", "|", "^", "&&", "||", "==", "!=", "<", ">", "<=", ">="]
ASSIGN = ["=", "+=", "-=", "*=", "/=", "%=", "<<=", ">>=", "&=", "|=", "^="]
TYPES = ["char", "short", "int", "long", "unsigned", "signed", "float", "double"]


def mutate(tokens, rng):
    """One to three edits; most keep the program well formed (an operator
    or type for another, a number for another) so that code is generated."""
    t = list(tokens)
    for _ in range(rng.randint(1, 3)):
        if not t:
            break
        i = rng.randrange(len(t))
        kind = rng.randrange(10)
        if kind >= 6:
            for group in (BINARY, ASSIGN, TYPES):
                places = [k for k, x in enumerate(t) if x in group]
                if places and rng.random() < 0.6:
                    k = rng.choice(places)
                    t[k] = rng.choice(group)
                    break
            else:
                kind = 5
            if kind >= 6:
                continue
        if kind == 0:
            del t[i]
        elif kind == 1:
            t.insert(i, t[i])
        elif kind == 2:
            j = rng.randrange(len(t))
            t[i], t[j] = t[j], t[i]
        elif kind == 3:
            t[i] = rng.choice(REPLACEMENTS)
        elif kind == 4:
            t.insert(i, rng.choice(REPLACEMENTS))
        else:
            numbers = [k for k, x in enumerate(t) if x[0].isdigit()]
            if numbers:
                k = rng.choice(numbers)
                t[k] = str(rng.choice([0, 1, 2, 7, 8, 9, 255, 256, 32767, 32768, 65535, 65536, 16384, 16385,
                                       2147483647, -1, 40000, 100000]))
    return " ".join(t)


def run_one(vonk, tesk, options, source, directory):
    i_path = os.path.join(directory, "m.i")
    s_path = os.path.join(directory, "m.s")
    o_path = os.path.join(directory, "m.o")
    with open(i_path, "w") as f:
        f.write(source)
    try:
        r = subprocess.run([vonk] + options + [i_path, s_path], capture_output=True, text=True, timeout=60,
                           errors="replace")
    except subprocess.TimeoutExpired:
        return "hang", None
    if r.returncode < 0 or r.returncode > 1:
        return f"status {r.returncode}", r.returncode
    for mark in MARKS:
        if mark in r.stderr:
            return mark, r.returncode
    if r.returncode == 0:
        a = subprocess.run([tesk, s_path, "-o", o_path], capture_output=True, text=True, errors="replace")
        if a.returncode != 0:
            return "does not assemble: " + (a.stdout + a.stderr).strip()[:200], 0
    return None, r.returncode


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    vonk, tesk = sys.argv[1], sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 2000
    seed = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    keep = sys.argv[5] if len(sys.argv) > 5 else None
    options = sys.argv[6:]
    rng = random.Random(seed)
    failures = {}
    exits = {0: 0, 1: 0}
    with tempfile.TemporaryDirectory() as d:
        token_lists = [TOKEN.findall(preprocess(s, d)) for s in seeds()]
        for n in range(count):
            source = mutate(rng.choice(token_lists), rng)
            why, status = run_one(vonk, tesk, options, source, d)
            if status in exits:
                exits[status] += 1
            if why:
                failures.setdefault(why, []).append(source)
                if keep:
                    os.makedirs(keep, exist_ok=True)
                    with open(os.path.join(keep, f"fail{n}.i"), "w") as f:
                        f.write(source)
    print(f"{count} mutants ({exits[0]} compiled and assembled, {exits[1]} rejected with messages), "
          f"{sum(len(v) for v in failures.values())} failures")
    for why, sources in sorted(failures.items(), key=lambda kv: -len(kv[1])):
        print(f"  {len(sources):5}  {why}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
