#!/usr/bin/env python3
"""Writes torture.c: random expression trees over variables of every
integer type (seeded, so the file is reproducible), each checked against
the value worked out here by the C89 rules for a 32-bit int and long with
two's complement wrap-around; then a function with many live values, and a
deep nest of statements, both with their expected results. Usage:
gen_torture.py [seed] > torture.c"""
import random
import sys

TYPES = [  # name, bits, signed
    ("signed char", 8, True), ("unsigned char", 8, False), ("short", 16, True),
    ("unsigned short", 16, False), ("int", 32, True), ("unsigned int", 32, False),
    ("long", 32, True), ("unsigned long", 32, False),
]
RANK = {"signed char": 1, "unsigned char": 1, "short": 2, "unsigned short": 2,
        "int": 3, "unsigned int": 3, "long": 4, "unsigned long": 4}
INT, UINT, LONG, ULONG = TYPES[4], TYPES[5], TYPES[6], TYPES[7]


def wrap(v, t):
    bits, signed = t[1], t[2]
    v &= (1 << bits) - 1
    if signed and v >= 1 << (bits - 1):
        v -= 1 << bits
    return v


def promote(t):
    return INT if RANK[t[0]] < 3 else t


def common(a, b):
    a, b = promote(a), promote(b)
    if a == b:
        return a
    if ULONG in (a, b):
        return ULONG
    if LONG in (a, b):
        return ULONG if UINT in (a, b) else LONG
    return UINT


class Gen:
    def __init__(self, rnd, variables):
        self.rnd = rnd
        self.vars = variables          # (name, type, value)
        self.sinks = False
        self.used = set()
        self.sink_values = [0] * len(TYPES)
        self.tables = [[wrap(rnd.randint(-70000, 70000), t) for _ in range(4)] for t in TYPES]

    def leaf(self):
        r = self.rnd
        if r.random() < 0.7:
            name, t, v = r.choice(self.vars)
            return name, t, v
        t = r.choice([INT, UINT, LONG, ULONG])
        v = wrap(r.choice([0, 1, 2, 3, 7, 100, 255, 256, 32767, 65535, 65536, 0x7fffffff, -1, -128, -32768,
                           r.randint(-100000, 100000)]), t)
        suffix = {"int": "", "unsigned int": "u", "long": "L", "unsigned long": "uL"}[t[0]]
        if v < 0:
            text = "(%d%s)" % (v, suffix) if v != -2147483648 else "(-2147483647%s - 1)" % suffix
        else:
            text = "%d%s" % (v, suffix)
        return text, t, v

    def sink(self, depth):
        # an assignment, compound assignment or increment of a variable that
        # nothing else in the statement reads (each at most once)
        r = self.rnd
        free = [k for k in range(len(TYPES)) if k not in self.used]
        if not free:
            return self.leaf()
        k = r.choice(free)
        self.used.add(k)
        t = TYPES[k]
        name, old = "k%d" % k, self.sink_values[k]
        form = r.choice(["=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>=", "++", "--", "post++",
                         "post--"])
        if form in ("++", "--"):
            v = wrap(old + (1 if form == "++" else -1), t)
            return "(%s%s)" % (form, name), t, v
        if form.startswith("post"):
            return "(%s%s)" % (name, form[4:]), t, old
        e, et, ev = self.expr(depth - 1)
        if form == "=":
            return "(%s = %s)" % (name, e), t, wrap(ev, t)
        if form in ("<<=", ">>="):
            p = promote(t)
            count = ev & 15
            x = wrap(old, p)
            if form == "<<=":
                v = wrap(x << count, p)
            else:
                v = wrap(x >> count, p) if p[2] else wrap((x & 0xffffffff) >> count, p)
            return "(%s %s (%s & 15))" % (name, form, e), t, wrap(v, t)
        c = common(t, et)
        x, y = wrap(old, c), wrap(ev, c)
        op = form[:-1]
        if op in ("/", "%"):
            if y == 0 or (c[2] and x == -2147483648 and y == -1):
                e = "(%s | 2)" % e
                et = common(et, INT)
                c = common(t, et)
                x, y = wrap(old, c), wrap(ev | 2, c)
            q = abs(x) // abs(y)
            if (x < 0) != (y < 0):
                q = -q
            v = q if op == "/" else x - q * y
        else:
            v = eval("x %s y" % op)
        return "(%s %s %s)" % (name, form, e), t, wrap(wrap(v, c), t)

    def element(self, depth):
        # an element of a constant table, indexed by an expression
        e, t, v = self.expr(depth - 1)
        k = self.rnd.randrange(len(TYPES))
        return "table%d[(%s) & 3]" % (k, e), TYPES[k], self.tables[k][v & 3]

    def expr(self, depth):
        r = self.rnd
        if depth == 0 or r.random() < 0.2:
            return self.leaf()
        kind = r.random()
        if self.sinks and kind < 0.08:
            return self.sink(depth)
        if self.sinks and kind < 0.12:
            return self.element(depth)
        kind = r.random()
        if kind < 0.12:
            op = r.choice(["-", "~", "!"])
            e, t, v = self.expr(depth - 1)
            if op == "!":
                return "(!%s)" % e, INT, int(v == 0)
            p = promote(t)
            return "(%s%s)" % (op, e), p, wrap(-v if op == "-" else ~v, p)
        if kind < 0.2:
            e, t, v = self.expr(depth - 1)
            c = r.choice(TYPES)
            return "((%s)%s)" % (c[0], e), c, wrap(v, c)
        if kind < 0.27:
            ce, ct, cv = self.expr(depth - 1)
            ae, at, av = self.expr(depth - 1)
            be, bt, bv = self.expr(depth - 1)
            t = common(at, bt)
            v = wrap(av, t) if cv else wrap(bv, t)
            return "(%s ? %s : %s)" % (ce, ae, be), t, v
        op = r.choice(["+", "-", "*", "/", "%", "&", "|", "^", "<<", ">>", "<", ">", "<=", ">=", "==", "!=",
                       "&&", "||", "+", "-", "*"])
        ae, at, av = self.expr(depth - 1)
        be, bt, bv = self.expr(depth - 1)
        if op in ("&&", "||"):
            v = int(bool(av) and bool(bv)) if op == "&&" else int(bool(av) or bool(bv))
            return "(%s %s %s)" % (ae, op, be), INT, v
        if op in ("<<", ">>"):
            t = promote(at)
            count = bv & 15
            be = "(%s & 15)" % be
            x = wrap(av, t)
            if op == "<<":
                v = wrap(x << count, t)
            else:
                v = wrap(x >> count, t) if t[2] else wrap((x & 0xffffffff) >> count, t)
            return "(%s %s %s)" % (ae, op, be), t, v
        t = common(at, bt)
        x, y = wrap(av, t), wrap(bv, t)
        if op in ("/", "%"):
            if y == 0 or (t[2] and x == -2147483648 and y == -1):
                be = "(%s | 2)" % be
                bt = common(bt, INT)
                t = common(at, bt)
                x, y = wrap(av, t), wrap(bv | 2, t)
            q = abs(x) // abs(y)
            if (x < 0) != (y < 0):
                q = -q
            v = wrap(q if op == "/" else x - q * y, t)
            return "(%s %s %s)" % (ae, op, be), t, v
        if op in ("<", ">", "<=", ">=", "==", "!="):
            v = int(eval("x %s y" % op))
            return "(%s %s %s)" % (ae, op, be), INT, v
        v = wrap(eval("x %s y" % op), t)
        return "(%s %s %s)" % (ae, op, be), t, v


def literal(v, t):
    if v == -2147483648:
        return "(-2147483647 - 1)"
    return "%d%s" % (v, "" if t[2] else "u")


def main():
    seed = int(sys.argv[1]) if len(sys.argv) > 1 else 1
    rnd = random.Random(seed)
    out = []
    w = out.append
    w("/* Generated by gen/gen_torture.py %d: random expression trees mixing every" % seed)
    w("   integer type, many live values, deep nesting; expected values worked out")
    w("   by the generator. */")
    w('#include "conform.h"')
    w("")
    variables = []
    for i, t in enumerate(TYPES * 2):
        v = wrap(rnd.choice([rnd.randint(-2 ** 31, 2 ** 31), rnd.randint(-300, 300), -1, 0x7fff, 0x80]), t)
        variables.append(("v%d" % i, t, v))
    for name, t, v in variables:
        w("static %s %s;" % (t[0], name))
    gen = Gen(rnd, variables)
    for k, t in enumerate(TYPES):
        w("static %s k%d;" % (t[0], k))
        w("static const %s table%d[4] = { %s };" % (t[0], k, ", ".join(literal(v, t) for v in gen.tables[k])))
    w("")
    w("static void set_values(void)")
    w("{")
    for name, t, v in variables:
        w("    %s = %s;" % (name, literal(v, t)))
    w("}")
    w("")
    per = 40
    groups = 8
    for g in range(groups):
        w("static void expressions_%d(void)" % g)
        w("{")
        # locals copied from the statics: register candidates mixed in
        # locals copied from the statics (all of them in the last group):
        # register candidates mixed in
        copied = variables if g == groups - 1 else variables[:6]
        for name, t, v in copied:
            w("    %s l%s = %s;" % (t[0], name, name))
        local = [("l" + n, t, v) for n, t, v in copied]
        gen.vars = variables + local
        gen.sinks = g % 2 == 1
        for _ in range(per):
            gen.used = set()
            if gen.sinks:
                gen.sink_values = [wrap(rnd.randint(-300, 300), t) for t in TYPES]
                w("    %s" % " ".join("k%d = %s;" % (k, literal(v, TYPES[k])) for k, v in enumerate(gen.sink_values)))
            e, t, v = gen.expr(rnd.randint(2, 6))
            w("    CHECK((%s)%s == %s);" % (t[0], e, literal(v, t)))
        w("}")
        w("")
    # many live values: 24 locals updated together in a loop
    n = 24
    w("static long many_live(int rounds)")
    w("{")
    w("    long %s;" % ", ".join("a%d = %d" % (i, i + 1) for i in range(n)))
    w("    int r;")
    w("    for (r = 0; r < rounds; r++) {")
    vals = [i + 1 for i in range(n)]
    rounds = 5
    body = []
    for i in range(n):
        j, k = (i + 5) % n, (i * 7 + 3) % n
        body.append((i, j, k))
    for i, j, k in body:
        w("        a%d = a%d + a%d * %d - a%d;" % (i, i, j, (i % 3) + 1, k))
    w("    }")
    w("    return %s;" % " ^ ".join("a%d" % i for i in range(n)))
    w("}")
    for _ in range(rounds):
        for i, j, k in body:
            vals[i] = wrap(vals[i] + vals[j] * ((i % 3) + 1) - vals[k], LONG)
    x = 0
    for v in vals:
        x ^= v
    many_live_result = wrap(x, LONG)
    w("")
    # deep nesting of loops and conditions
    depth = 12
    w("static long nested(int n)")
    w("{")
    w("    long total = 0;")
    w("    int %s;" % ", ".join("i%d" % d for d in range(depth)))
    for d in range(depth):
        w("    " * (d + 1) + "for (i%d = 0; i%d < (%d %% 2) + 1; i%d++) {" % (d, d, d, d))
        w("    " * (d + 2) + "if ((i%d + n) %% 3 == 2) continue;" % d)
    w("    " * (depth + 1) + "total += %s;" % " + ".join("i%d" % d for d in range(depth)))
    for d in reversed(range(depth)):
        w("    " * (d + 1) + "}")
    w("    return total;")
    w("}")
    w("")

    def nested_model(nv):
        import itertools
        ranges = [range((d % 2) + 1) for d in range(depth)]
        total = 0
        for combo in itertools.product(*ranges):
            if any((c + nv) % 3 == 2 for c in combo):
                continue
            total += sum(combo)
        return total

    w("int main(void)")
    w("{")
    w("    set_values();")
    for g in range(groups):
        w("    expressions_%d();" % g)
    w("    CHECK(many_live(%d) == %s);" % (rounds, literal(many_live_result, LONG)))
    for nv in (0, 1):
        w("    CHECK(nested(%d) == %d);" % (nv, nested_model(nv)))
    w('    return conform_done("torture");')
    w("}")
    sys.stdout.write("\n".join(out) + "\n")


main()
