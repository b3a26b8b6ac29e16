#!/bin/sh
# Checks the expected outputs of the end-to-end programs with independent
# compilers: m68k-linux-gnu-gcc -m68000 at -O0 and -O2 run under qemu-m68k
# (Debian packages gcc-m68k-linux-gnu and qemu-user), and, for the programs
# that run under -int=16, the same compiler with -mshort (16-bit int). The
# programs are built freestanding against our own headers (m68k_start.c
# gives them _write and an exit); varargs.c takes gcc's <stdarg.h>, since
# gcc passes arguments differently. Usage: reference.sh [program...]
set -u
here=$(cd "$(dirname "$0")" && pwd)
inc=$here/../../runtime/include
work=${TMPDIR:-/tmp}/e2e_reference.$$
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
flags="-std=c89 -pedantic -Wall -Wno-unused-function -ffreestanding -nostdlib -static -fno-builtin -I$here"
# Programs that need a 32-bit int; programs that gcc -mshort cannot check
# (objects above 32 KB; pointer differences that are long under vonk).
int32_only="int32"
no_mshort="bigframe limits"
status=0
[ $# -gt 0 ] || set -- $(cd "$here/programs" && ls *.c | sed 's/\.c$//') bigswitch
for n in "$@"; do
  src=$here/programs/$n.c
  if [ "$n" = bigswitch ]; then
    cmake -DOUT="$work/bigswitch.c" -P "$here/gen_bigswitch.cmake" || exit 1
    src=$work/bigswitch.c
  fi
  hdr="-nostdinc -isystem $inc"
  [ "$n" = varargs ] && hdr="-nostdinc -isystem $(m68k-linux-gnu-gcc -print-file-name=include)"
  want=0
  [ "$n" = exitstatus ] && want=77
  runs="O0 O2"
  case " $int32_only $no_mshort " in *" $n "*) ;; *) runs="$runs mshort" ;; esac
  for r in $runs; do
    case $r in
      O0) opt="-O0" ;;
      O2) opt="-O2" ;;
      mshort) opt="-O0 -mshort -D__INT16__" ;;   # libgcc is not built for -mshort at -O1 and above
    esac
    # shellcheck disable=SC2086
    if ! m68k-linux-gnu-gcc -m68000 $opt $flags $hdr "$src" "$here/m68k_start.c" -lgcc -o "$work/$n" 2>"$work/err"; then
      echo "$n ($r): does not compile"; cat "$work/err"; status=1; continue
    fi
    timeout 120 qemu-m68k "$work/$n" >"$work/out"
    got=$?
    if [ $got -ne $want ] || ! cmp -s "$work/out" "$here/expected/$n.out"; then
      echo "$n ($r): status $got (want $want)"; diff "$work/out" "$here/expected/$n.out"; status=1
    else
      echo "$n ($r): ok"
    fi
  done
done
exit $status
