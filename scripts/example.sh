#!/usr/bin/env bash
# Builds the toolchain and runs it on the examples in examples/: each is
# built with zarn (compiled, assembled, linked against the start-up module
# and library) and run on the emulated QL with qlrun:
#   hello.c      hello world
#   life.c       a game of life printed as text
#   wordcount.c  copies a file and counts its lines, words and characters
#                (fopen & co. in the directory qlrun grants with -d)
#   timing.c     a benchmark that reports its own time (clock, time)
#   hello_asm.s  hello world in assembly
# An example whose library functions are not there yet is skipped with a
# message.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build
export VONKPATH=$PWD/build/bin QLLIB=$PWD/build/qdos/lib/ QLINC=$PWD/build/qdos/include
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp examples/*.c examples/hello_asm.s examples/poem.txt "$work"
cd "$work"

# example SOURCE PROGRAM [ARGUMENTS...]: builds SOURCE into PROGRAM and runs
# it with the arguments, the work directory granted to it.
example() {
  local src=$1 prog=$2
  shift 2
  echo "== zarn -o $prog $src"
  if ! "$VONKPATH/zarn" -o "$prog" "$src" > "$prog.log" 2>&1; then
    if grep -q "Undefined Symbol\|No such file" "$prog.log"; then
      echo "(skipped: $src needs library functions that are not written yet:" \
        "$(grep -o "Undefined Symbol: '[^']*'\|[a-z]*\.h: No such file" "$prog.log" | sed "s/Undefined Symbol: //; s/: No such file//" | tr '\n' ' '))"
      return 0
    fi
    cat "$prog.log"
    return 1
  fi
  echo "== qlrun -d . $prog $*"
  "$VONKPATH/qlrun" -d . "$prog" "$@"
}

example hello.c hello_c
example life.c life
example wordcount.c wordcount poem.txt poem_copy.txt
[ -f poem_copy.txt ] && { echo "== cmp poem.txt poem_copy.txt"; cmp poem.txt poem_copy.txt && echo "the copy is the same"; }
example timing.c timing
example hello_asm.s hello
