#!/usr/bin/env bash
# Builds the toolchain and runs it on the examples in examples/: a C program
# and an assembly program are each built with zarn (compiled, assembled,
# linked against the start-up module and library) and run on the emulated QL.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build
export VONKPATH=$PWD/build/bin QLLIB=$PWD/build/qdos/lib/ QLINC=$PWD/build/qdos/include
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp examples/hello.c examples/hello_asm.s "$work"
cd "$work"
echo "== zarn -o hello_c hello.c"
"$VONKPATH/zarn" -o hello_c hello.c
echo "== qlrun hello_c"
"$VONKPATH/qlrun" hello_c
echo "== zarn -o hello hello_asm.s"
"$VONKPATH/zarn" -o hello hello_asm.s
echo "== qlrun hello"
"$VONKPATH/qlrun" hello
