#!/usr/bin/env bash
# Builds the toolchain and runs it on the examples in examples/: the compiler
# checks a C file, and an assembly program is assembled, linked against the
# start-up module and library, and run on the emulated QL.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build
export VONKPATH=$PWD/build/bin QLLIB=$PWD/build/qdos/lib/
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp examples/hello.c examples/hello_asm.s "$work"
cd "$work"
echo "== vonk -code=no hello.c"
"$VONKPATH/vonk" -code=no hello.c && echo "checked: no messages"
echo "== zarn -o hello hello_asm.s"
"$VONKPATH/zarn" -o hello hello_asm.s
echo "== qlrun hello"
"$VONKPATH/qlrun" hello
