#!/usr/bin/env python3
"""Checks vonk's SECTION-syntax output (-qmc68k) with an outside assembler.

For each C source: preprocess with pelk, compile with vonk twice (native
syntax and -qmc68k, same options otherwise), assemble the native text with
tesk and link it with lunk (the map gives where the module's text lies in
the executable), assemble the SECTION text with GNU as in its MRI mode
(m68k-linux-gnu-as -m68000 --mri), and compare the disassemblies of the
two texts (m68k-linux-gnu-objdump) instruction for instruction: the same
mnemonic, the same length and the same bytes, except for the fields GNU as
leaves to relocation (zero in its object). The options should hold
"-separate=yes", which puts string literals and constants in the data
section: data in the text would be disassembled as instructions, and
objdump resynchronises differently at the labels it knows in GNU as's
object.

Where GNU as reads the SECTION dialect differently, the SECTION text is
rewritten before assembling, and only in these details:
  - "0x" hexadecimal data ("DC.B 0x41") is written "$41": MRI mode reads
    "0x" as the start of a floating-point number;
  - an operand that names a label of the file, outside branches, is written
    "(label).L": GNU as would make such a same-section reference
    PC-relative, where tesk keeps the absolute form the text asks for;
  - "JSR label" to a label of the file is written "BSR label": tesk turns
    such a call into a BSR (its branch optimisation), GNU as does not.
And in the comparison, an ADDI, SUBI, ANDI, ORI or CMPI to a data register
equals tesk's ADD, SUB, AND, OR or CMP of the same immediate (the native
syntax leaves the form to the assembler; both are encodings of the same
operation and of the same length).

usage: section_syntax_check.py BINDIR WORKDIR INCLUDE_DIR "OPTIONS" SOURCE.c...
"""
import os
import re
import shutil
import subprocess
import sys

AS = "m68k-linux-gnu-as"
OBJDUMP = "m68k-linux-gnu-objdump"
IMMEDIATE_FORMS = {"addi": "add", "subi": "sub", "andi": "and", "ori": "or", "cmpi": "cmp"}


def run(argv, cwd):
    r = subprocess.run(argv, cwd=cwd, capture_output=True, text=True)
    if r.returncode != 0:
        raise RuntimeError(f"{' '.join(argv)} failed ({r.returncode})\n{r.stdout}{r.stderr}")
    return r.stdout


def rewrite_for_gas(text):
    labels = set(re.findall(r"^([A-Za-z_.][\w.]*):", text, re.M))
    out = []
    for line in text.split("\n"):
        fields = line.split("\t")
        if len(fields) >= 3 and fields[0] == "":
            mnemonic = fields[1].split(".")[0]
            if mnemonic in ("DC", "DS"):
                fields[2] = re.sub(r"0x([0-9a-fA-F]+)", r"$\1", fields[2])
            elif mnemonic == "JSR" and fields[2] in labels:
                fields[1] = "BSR"
            elif not mnemonic.startswith("B") and mnemonic not in ("DBRA", "COMMENT"):
                operands = split_operands(fields[2])
                for i, op in enumerate(operands):
                    base = re.split(r"[+-]", op, maxsplit=1)[0]
                    if base in labels and "(" not in op and not op.startswith("#"):
                        operands[i] = f"({op}).L"
                fields[2] = ",".join(operands)
            line = "\t".join(fields)
        out.append(line)
    return "\n".join(out)


def split_operands(text):
    parts, depth, start = [], 0, 0
    for i, c in enumerate(text):
        depth += c == "("
        depth -= c == ")"
        if c == "," and depth == 0:
            parts.append(text[start:i])
            start = i + 1
    parts.append(text[start:])
    return parts


def disassembly(argv, cwd):
    """(bytes, mnemonic) of every instruction objdump lists."""
    items = []
    for line in run(argv, cwd).split("\n"):
        m = re.match(r"^\s+[0-9a-f]+:\t([0-9a-f ]+?)\s*\t(\S+)", line)
        if m:
            items.append((m.group(1).replace(" ", ""), m.group(2)))
        elif re.match(r"^\s+[0-9a-f]+:\t[0-9a-f ]+$", line) and items:
            # a continuation line of a long instruction's bytes
            items[-1] = (items[-1][0] + line.split("\t")[1].replace(" ", ""), items[-1][1])
    return items


def module_text(work, name):
    """The bytes of the module's text in the linked executable."""
    start = size = None
    offset = 0
    with open(os.path.join(work, name + ".MAP"), errors="replace") as f:
        for line in f:
            m = re.match(r"(\S+)\s*:\s*TEXT=([0-9A-Fa-f]+)", line)
            if not m:
                continue
            length = int(m.group(2), 16)
            if m.group(1) == name + ".o":
                start, size = offset, length
                break
            offset += length
    if start is None:
        raise RuntimeError(f"{name}: module not in the map")
    with open(os.path.join(work, name), "rb") as f:
        return f.read()[start:start + size]


def same_instruction(native, section):
    (nb, nm), (sb, sm) = native, section
    sm_base, _, suffix = sm.partition(".") if "." in sm else (sm[:-1], "", sm[-1:])
    for full, short in IMMEDIATE_FORMS.items():
        if sm.startswith(full) and nm == short + sm[len(full):]:
            # Same length; the operand words must agree.
            return len(nb) == len(sb) and bytes_agree(nb[4:], sb[4:])
    return nm == sm and len(nb) == len(sb) and bytes_agree(nb, sb)


def bytes_agree(native, section):
    # Fields GNU as leaves to relocation are zero in its object: compare
    # byte by byte, taking a zero byte of the GNU object as a wildcard only
    # inside a run of at least two zero bytes (an address field).
    for i in range(0, len(native), 2):
        n, s = native[i:i + 2], section[i:i + 2]
        if n != s and not (s == "00" and relocated(section, i)):
            return False
    return True


def relocated(section, i):
    return section[max(0, i - 2):i] == "00" or section[i + 2:i + 4] == "00"


def check(bindir, work, include, options, source):
    name = os.path.splitext(os.path.basename(source))[0]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    shutil.copy(source, work)
    folder = os.path.dirname(os.path.abspath(source))
    run([os.path.join(bindir, "pelk"), "-I" + include, "-I" + folder, name + ".c", name + ".i"], work)
    run([os.path.join(bindir, "vonk")] + options + [name + ".i", name + ".s"], work)
    run([os.path.join(bindir, "vonk")] + options + ["-qmc68k", name + ".i", name + "_q.s"], work)
    run([os.path.join(bindir, "tesk"), name + ".s", name + ".o"], work)
    run([os.path.join(bindir, "lunk"), "-M", "-O" + name, name + ".o"], work)
    with open(os.path.join(work, name + "_q.s")) as f:
        text = f.read()
    with open(os.path.join(work, name + "_gas.s"), "w") as f:
        f.write(rewrite_for_gas(text))
    run([AS, "-m68000", "--mri", name + "_gas.s", "-o", name + "_gas.o"], work)
    with open(os.path.join(work, name + ".bin"), "wb") as f:
        f.write(module_text(work, name))
    native = disassembly([OBJDUMP, "-b", "binary", "-m", "m68k:68000", "-D", name + ".bin"], work)
    section = disassembly([OBJDUMP, "-D", "-j", "TEXT", name + "_gas.o"], work)
    problems = []
    for k in range(max(len(native), len(section))):
        n = native[k] if k < len(native) else ("", "(nothing)")
        s = section[k] if k < len(section) else ("", "(nothing)")
        if not same_instruction(n, s):
            problems.append(f"{name}: instruction {k}: tesk {n[1]} {n[0]}, GNU as {s[1]} {s[0]}")
            break
    if not native:
        problems.append(f"{name}: no instructions in the native text")
    print(f"{name}: {len(native)} instructions compared" + ("" if problems else ", all agree"))
    return problems


def main():
    if len(sys.argv) < 6:
        print(__doc__, file=sys.stderr)
        return 2
    bindir, work, include = (os.path.abspath(a) for a in sys.argv[1:4])
    options = sys.argv[4].split()
    problems = []
    for source in sys.argv[5:]:
        name = os.path.splitext(os.path.basename(source))[0]
        try:
            problems += check(bindir, os.path.join(work, name), include, options, source)
        except RuntimeError as e:
            problems.append(str(e))
    for p in problems:
        print("FAIL: " + p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
