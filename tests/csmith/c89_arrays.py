#!/usr/bin/env python3
"""Rewrites a csmith program so that it stays inside C89: csmith initialises
automatic arrays with addresses of other automatics (or of parameters),
which C89 does not allow (an automatic aggregate's initialiser must be
constant). Each such declaration loses its initialiser, and the elements
are assigned one by one at the start of the block's statements, after its
last declaration. Both compilers then compile the same program.

The rewrite is refused (status 3, with the reason on stderr) where it
could change the meaning: a later declaration of the same block uses the
array's elements (its initialiser would run before the assignments), or
the brace list does not follow the array's dimensions. A const on the
elements themselves is dropped.

Usage: c89_arrays.py FILE   (rewritten in place; status 0, or 3 when
refused, or 2 on a usage error)
"""
import re
import sys

# An automatic array declaration with a brace initialiser on one line, as
# csmith writes them: the specifiers and pointers, the name, the
# dimensions, the brace list.
ARRAY_DECL = re.compile(r'^(\s*)(?!static\b)([A-Za-z_][^=;]*?)\b([lp]_\d+)((?:\[\d+\])+)\s*=\s*(\{.*\});\s*$')
# What makes an initialiser not constant: an address of an automatic or a
# parameter, or a subscript that is not a number.
NOT_CONSTANT = re.compile(r'&\s*\(?\s*\**[lp]_\d+|\[(?!\d+\])')
# A line that declares something: it starts with a type.
DECLARATION = re.compile(
    r'^\s*(?:(?:static|const|volatile|register|signed|unsigned)\s+)*'
    r'(?:u?int(?:8|16|32)_t|int|char|short|long|unsigned|signed|struct\s+S\d+|union\s+U\d+)\b')
COMMENT_ONLY = re.compile(r'^\s*(?:/\*.*\*/\s*)?$')


class Refused(Exception):
    pass


def parse_braces(text):
    """The brace list as nested Python lists of element texts."""
    pos = 0

    def group():
        nonlocal pos
        assert text[pos] == '{'
        pos += 1
        items = []
        while True:
            while pos < len(text) and text[pos] in ' \t,':
                pos += 1
            if pos >= len(text):
                raise Refused('unbalanced brace list')
            c = text[pos]
            if c == '}':
                pos += 1
                return items
            if c == '{':
                items.append(group())
                continue
            start, depth = pos, 0
            while pos < len(text):
                c = text[pos]
                if c in '([':
                    depth += 1
                elif c in ')]':
                    depth -= 1
                elif depth == 0 and c in ',}':
                    break
                elif c == '{':
                    raise Refused('brace inside an element')
                pos += 1
            items.append(text[start:pos].strip())

    tree = group()
    if text[pos:].strip():
        raise Refused('text after the brace list')
    return tree


def assignments(name, dims, tree):
    """name[i][j]... = element; for every element, in order."""
    out = []

    def walk(node, depth, index):
        if depth == len(dims):
            if isinstance(node, list):
                raise Refused('braces deeper than the dimensions of ' + name)
            out.append('%s%s = %s;' % (name, ''.join('[%d]' % i for i in index), node))
            return
        if not isinstance(node, list) or len(node) != dims[depth]:
            raise Refused('brace list of %s does not follow its dimensions' % name)
        for i, sub in enumerate(node):
            walk(sub, depth + 1, index + [i])

    walk(tree, 0, [])
    return out


def reads_element(line, name, rank):
    """Whether the line reads an element of the array: the name with all its
    subscripts and no & before it. Taking an address (&a[1][2], or a or a[1]
    standing for a pointer) is fine before the elements are assigned."""
    for m in re.finditer(r'\b%s\b' % name, line):
        before = line[:m.start()].rstrip()
        if before.endswith('&'):
            continue
        subscripts = re.match(r'(?:\s*\[[^\[\]]*\])*', line[m.end():]).group(0).count('[')
        if subscripts >= rank:
            return True
    return False


def without_const_elements(specifiers):
    """The specifiers without a const that qualifies the elements
    themselves (int *const a[2]): the elements are assigned once, and a
    valid program never writes them otherwise, so the qualifier changes
    nothing that the program can see."""
    head, star, tail = specifiers.rpartition('*')
    return head + star + re.sub(r'\bconst\s*', '', tail)


def rewrite(lines):
    out = list(lines)
    # Assignments to insert before a line, by its index.
    inserts = {}
    for i, line in enumerate(lines):
        m = ARRAY_DECL.match(line)
        if not m or not NOT_CONSTANT.search(m.group(5)):
            continue
        indent, specifiers, name, dims_text, init = m.groups()
        specifiers = without_const_elements(specifiers)
        dims = [int(d) for d in re.findall(r'\[(\d+)\]', dims_text)]
        body = assignments(name, dims, parse_braces(init))
        # The block's first statement follows its last declaration.
        j = i + 1
        while j < len(lines) and (DECLARATION.match(lines[j]) or COMMENT_ONLY.match(lines[j])):
            if reads_element(lines[j], name, len(dims)):
                raise Refused('%s read by a later declaration' % name)
            j += 1
        if j >= len(lines):
            raise Refused('no statement after ' + name)
        out[i] = '%s%s%s%s;' % (indent, specifiers, name, dims_text)
        inserts.setdefault(j, []).extend(indent + a for a in body)
    result = []
    for i, line in enumerate(out):
        result.extend(inserts.get(i, []))
        result.append(line)
    return result


def main():
    if len(sys.argv) != 2:
        print('usage: c89_arrays.py FILE', file=sys.stderr)
        return 2
    path = sys.argv[1]
    with open(path) as f:
        lines = f.read().split('\n')
    try:
        lines = rewrite(lines)
    except Refused as e:
        print('c89_arrays.py: %s' % e, file=sys.stderr)
        return 3
    with open(path, 'w') as f:
        f.write('\n'.join(lines))
    return 0


if __name__ == '__main__':
    sys.exit(main())
