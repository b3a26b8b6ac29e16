#!/usr/bin/env bash
# Speed of qlrun with every fault check on: two 68000 loops of 100 million
# instructions each, timed over several runs; prints the median time and the
# millions of instructions per second.
#   usage: runner/bench/qlrun_bench.sh [path/to/qlrun] [runs]
set -euo pipefail
qlrun=${1:-$(dirname "$0")/../../build/bin/qlrun}
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Writes hex words as a QDOS executable: code, empty relocation table, trailer.
make_program() {
    local out=$1; shift
    : > "$out"
    for w in "$@" 0000 0000 0000 0000; do printf "\\x${w:0:2}\\x${w:2:2}" >> "$out"; done
    printf 'XTcc\x00\x00\x01\x00' >> "$out"
}

# Register loop: move.l #50000000,d0 / 1: subq.l #1,d0 / bne.s 1b / exit 0.
make_program "$work/regloop" 203C 02FA F080 5380 66FC 72FF 7600 7005 4E41
# Memory loop: move.l #20000000,d0 / lea 0(a6,a4.l),a0 / 1: move.l (a0),d1 /
# addq.l #1,d1 / move.l d1,(a0) / subq.l #1,d0 / bne.s 1b / exit 0.
make_program "$work/memloop" 203C 0131 2D00 41F6 C800 2210 5281 2081 5380 66F6 72FF 7600 7005 4E41

bench() {
    local name=$1 prog=$2 times=()
    for ((i = 0; i < runs; i++)); do
        local t0 t1
        t0=$(date +%s.%N)
        "$qlrun" -r "$prog" 2> "$work/err" || { cat "$work/err"; exit 1; }
        t1=$(date +%s.%N)
        times+=("$(echo "$t1 - $t0" | bc -l)")
    done
    local count median
    count=$(sed -n 's/.*instructions: \([0-9]*\).*/\1/p' "$work/err")
    median=$(printf '%s\n' "${times[@]}" | sort -g | sed -n "$(( (runs + 1) / 2 ))p")
    printf '%-14s %11d instructions  median %6.3f s  %7.1f MIPS  (runs: %s)\n' "$name" "$count" "$median" \
        "$(echo "$count / $median / 1000000" | bc -l)" "$(printf '%.3f ' "${times[@]}")"
}

bench "register loop" "$work/regloop"
bench "memory loop" "$work/memloop"
