#!/usr/bin/env bash
# Code-quality benchmark: compiles every program in benchmarks/programs/ two
# ways and prints a table (Markdown) of code size and instructions executed.
#
#   ours: zarn -O, linked by lunk with a map; the size is the program
#         module's TEXT + DATA from the map (code, constants, strings and
#         initialised data; no library modules); run under qlrun -i for the
#         number of instructions executed.
#   GCC:  m68k-linux-gnu-gcc -m68000 -msoft-float -O2 -c; the size is text +
#         data of that object from m68k-linux-gnu-size (no libgcc, no libc);
#         linked statically and run under qemu-m68k, which must print what
#         our build printed, with the same exit status.
#
# With QL_BENCH_GCC_INSTRUCTIONS=1 the GCC build's instructions are counted
# too (qemu-m68k -singlestep logging every instruction: exact, but minutes
# per program), with the ratio of ours to GCC's.
#
# Usage: benchmarks/run.sh [build-dir [program...]]   (default build dir: build)
# The build directory must be configured; the programs and runtime needed are
# built first.
# Needs the Debian packages gcc-m68k-linux-gnu, libc6-dev-m68k-cross and
# qemu-user. Exit status 1 when a program fails to build or the two builds'
# outputs differ.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build}" 2>/dev/null && pwd) || { echo "run.sh: no build directory ${1:-build}" >&2; exit 2; }
[ $# -gt 0 ] && shift
bin=$build/bin
# Bring the programs and the runtime up to date (a configured build tree).
if [ -f "$build/CMakeCache.txt" ]; then
  cmake --build "$build" -j2 --target zarn pelk vonk tesk lunk qlrun qlruntime qlheaders > "$build/bench_build.log" 2>&1 ||
    { cat "$build/bench_build.log" >&2; echo "run.sh: the build failed" >&2; exit 2; }
fi
for tool in zarn lunk qlrun; do
  [ -x "$bin/$tool" ] || { echo "run.sh: $bin/$tool missing: build it first" >&2; exit 2; }
done
for tool in m68k-linux-gnu-gcc m68k-linux-gnu-size m68k-linux-gnu-nm qemu-m68k; do
  command -v $tool >/dev/null || { echo "run.sh: $tool missing (scripts/install-deps.sh)" >&2; exit 2; }
done
export VONKPATH=$bin QLLIB=$build/qdos/lib/ QLINC=$build/qdos/include
gcc_flags="-m68000 -msoft-float -O2 -std=c89"
# libgcc's conversions built for the FPU return doubles in fp0: the long <->
# double ones are replaced by gcc_softfloat.c; the float ones are refused.
fpu_only="__extendsfdf2 __truncdfsf2 __floatsisf __floatunsisf __fixsfsi"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
m68k-linux-gnu-gcc $gcc_flags -c "$root/benchmarks/gcc_softfloat.c" -o softfloat.o || exit 2

if [ $# -eq 0 ]; then
  set -- $(cd "$root/benchmarks/programs" && ls *.c | sed 's/\.c$//')
fi

status=0
count_gcc=${QL_BENCH_GCC_INSTRUCTIONS:-0}
if [ "$count_gcc" = 1 ]; then
  printf '| program | ours (bytes) | GCC -O2 (bytes) | size ours/GCC | instructions (ours) | instructions (GCC) | instructions ours/GCC |\n'
  printf '|---|---:|---:|---:|---:|---:|---:|\n'
else
  printf '| program | ours (bytes) | GCC -O2 (bytes) | size ours/GCC | instructions (ours) |\n'
  printf '|---|---:|---:|---:|---:|\n'
fi
ratios=""
counts=""
gcc_ratios=""
for n in "$@"; do
  src=$root/benchmarks/programs/$n.c
  problem=""
  cp "$src" "$n.c"
  # Ours: object, map, run.
  if ! "$bin/zarn" -O -c "$n.c" > "$n.zarn" 2>&1; then
    problem="zarn failed: $(head -3 "$n.zarn" | tr '\n' ' ')"
  elif ! "$bin/lunk" -M "-O$n.ql" "$n.o" > "$n.lunk" 2>&1; then
    problem="lunk failed: $(grep -v '^$' "$n.lunk" | tail -3 | tr '\n' ' ')"
  fi
  ours_size=""
  instructions=""
  if [ -z "$problem" ]; then
    # The map lists the modules in link order, crt.o first and the program
    # second: "name.o  :  TEXT=hex  DATA=hex  UDATA=hex" (long names are
    # cut, so the line is taken by its place).
    read -r text data < <(sed -n 's/^.*: *TEXT=\([0-9A-Fa-f]*\) *DATA=\([0-9A-Fa-f]*\) .*$/\1 \2/p' "$n.ql.MAP" | sed -n 2p)
    [ -n "${data:-}" ] && ours_size=$((16#$text + 16#$data))
    "$bin/qlrun" -i -t 600 "$n.ql" > "$n.ours" 2> "$n.err"
    echo "exit status $?" >> "$n.ours"
    instructions=$(sed -n 's/^qlrun: \([0-9]*\) instructions$/\1/p' "$n.err")
    [ -n "$ours_size" ] && [ -n "$instructions" ] || problem="no size or count: $(head -3 "$n.err" | tr '\n' ' ')"
  fi
  # GCC: object, size, run.
  gcc_size=""
  if ! m68k-linux-gnu-gcc $gcc_flags -c "$src" -o "$n.gcc.o" 2> "$n.gccerr"; then
    problem="${problem:+$problem; }gcc failed: $(head -3 "$n.gccerr" | tr '\n' ' ')"
  else
    gcc_size=$(m68k-linux-gnu-size "$n.gcc.o" | awk 'NR == 2 { print $1 + $2 }')
    for sym in $(m68k-linux-gnu-nm -u "$n.gcc.o" | awk '{ print $2 }'); do
      case " $fpu_only " in *" $sym "*) problem="${problem:+$problem; }GCC build needs $sym (float conversions unsupported here)" ;; esac
    done
    if m68k-linux-gnu-gcc -m68000 -msoft-float -static "$n.gcc.o" softfloat.o -o "$n.gcc" 2>> "$n.gccerr"; then
      timeout 600 qemu-m68k "./$n.gcc" > "$n.ref" 2>&1
      echo "exit status $?" >> "$n.ref"
      if [ -z "$problem" ] && ! cmp -s "$n.ours" "$n.ref"; then
        problem="output differs from GCC's: $(diff "$n.ours" "$n.ref" | head -4 | tr '\n' ' ')"
      fi
    else
      problem="${problem:+$problem; }gcc link failed"
    fi
  fi
  if [ -n "$problem" ]; then
    printf '| %s | %s | %s | FAIL | %s |\n' "$n" "${ours_size:--}" "${gcc_size:--}" "${instructions:--}"
    echo "$n: $problem" >&2
    status=1
    continue
  fi
  ratio=$(awk -v a="$ours_size" -v b="$gcc_size" 'BEGIN { printf "%.2f", a / b }')
  ratios="$ratios $ours_size/$gcc_size"
  counts="$counts $instructions"
  if [ "$count_gcc" = 1 ]; then
    # One instruction per translation block, each logged as it runs.
    gcc_count=$(qemu-m68k -singlestep -d exec,nochain -D /dev/fd/3 "./$n.gcc" 3>&1 >/dev/null 2>&1 | grep -c '^Trace')
    gcc_ratio=$(awk -v a="$instructions" -v b="$gcc_count" 'BEGIN { printf "%.2f", a / b }')
    printf '| %s | %d | %d | %s | %d | %d | %s |\n' "$n" "$ours_size" "$gcc_size" "$ratio" "$instructions" \
      "$gcc_count" "$gcc_ratio"
    gcc_ratios="$gcc_ratios $instructions/$gcc_count"
  else
    printf '| %s | %d | %d | %s | %d |\n' "$n" "$ours_size" "$gcc_size" "$ratio" "$instructions"
  fi
done
if [ -n "$ratios" ]; then
  echo "$ratios" "|" "$counts" | awk '{
      n = 0; ls = 0; lc = 0; c = 0; sep = 0
      for (i = 1; i <= NF; i++) {
        if ($i == "|") { sep = 1; continue }
        if (!sep) { split($i, p, "/"); ls += log(p[1] / p[2]); n++ }
        else { lc += log($i); c++ }
      }
      printf "| geometric mean | | | %.2f | %.0f |", exp(ls / n), exp(lc / c) }'
  if [ "$count_gcc" = 1 ]; then
    echo "$gcc_ratios" | awk '{ for (i = 1; i <= NF; i++) { split($i, p, "/"); l += log(p[1] / p[2]) }
      printf " | %.2f |", exp(l / NF) }'
  fi
  echo
fi
exit $status
