#!/usr/bin/env bash
# Speed of qlrun's own 68000 core against the Unicorn engine (qlrun -u) on
# long compiled programs, every check on: sieve, sort and branchy of this
# directory, and programs of benchmarks/programs run over and over (the
# wrappers here) to more than 100 million instructions each:
#   memory-heavy: sieve (bytes), sort (longs), strsearch (bytes, strings),
#                 lzcomp (hash chains and copies), hashtab (pointers, strings)
#   branch-heavy: branchy (register loops), queens (recursion), interp (a
#                 switch over bytecodes), dhrystone (calls, records, strings)
# Prints per program the instructions, the millions of instructions per
# second of CPU time on each core and their ratio, then the geometric means.
# CPU time (user + system) is used because the machine may be shared; wall
# time is shown beside it. Programs may be named to run only those.
#   usage: runner/bench/core_bench.sh [build-dir [program...]]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
[ $# -gt 0 ] && shift
programs=${*:-sieve sort branchy strsearch lzcomp hashtab queens interp dhrystone}
bin=$build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VONKPATH=$bin QLLIB=$build/qdos/lib/ QLINC=$build/qdos/include

# run NAME OPTIONS: prints "instructions cpu-seconds wall-seconds".
run() {
    local prog=$1; shift
    /usr/bin/time -f "%U %S %e" -o "$work/time" "$bin/qlrun" -t 0 -i "$@" "$work/$prog" > "$work/out" 2> "$work/err" ||
        { cat "$work/err"; exit 1; }
    local n
    n=$(sed -n 's/^qlrun: \([0-9]*\) instructions$/\1/p' "$work/err")
    read -r u s e < "$work/time"
    echo "$n $(echo "$u + $s" | bc -l) $e"
}

printf '%-9s %12s %10s %10s %8s   %s\n' program instructions "own MIPS" "Unicorn" ratio "(wall s: own, Unicorn)"
logs_own=0 logs_uc=0 count=0
for prog in $programs; do
    (cd "$work" && "$bin/zarn" -O -o "$prog" "$here/$prog.c" > "$work/zarn.txt" 2>&1) || { cat "$work/zarn.txt"; exit 1; }
    read -r n own own_wall <<< "$(run "$prog")"
    read -r n2 uc uc_wall <<< "$(run "$prog" -u)"
    [ "$n" = "$n2" ] || { echo "$prog: instruction counts differ ($n, $n2)"; exit 1; }
    m_own=$(echo "$n / $own / 1000000" | bc -l)
    m_uc=$(echo "$n / $uc / 1000000" | bc -l)
    printf '%-9s %12d %10.1f %10.1f %7.1fx   (%s, %s)\n' "$prog" "$n" "$m_own" "$m_uc" \
        "$(echo "$m_own / $m_uc" | bc -l)" "$own_wall" "$uc_wall"
    logs_own=$(echo "$logs_own + l($m_own)" | bc -l)
    logs_uc=$(echo "$logs_uc + l($m_uc)" | bc -l)
    count=$((count + 1))
done
g_own=$(echo "e($logs_own / $count)" | bc -l)
g_uc=$(echo "e($logs_uc / $count)" | bc -l)
printf '%-9s %12s %10.1f %10.1f %7.1fx\n' "geomean" "" "$g_own" "$g_uc" "$(echo "$g_own / $g_uc" | bc -l)"
