#!/bin/sh
# Differential test of the toolchain against GCC with random programs from
# csmith. For every seed from FIRST to LAST: csmith writes a C89 program for
# a 32-bit target, with arrays, structures, unions and bit fields; it is
# compiled by zarn and run under qlrun, and compiled by m68k-linux-gnu-gcc
# -m68000 and run under qemu-m68k; both print "checksum = X" and the two
# must agree. A seed whose reference build fails or whose reference run
# times out is excluded, and so is one whose program c89_arrays.py cannot
# bring inside C89 ("not C89" in the summary). A program with bit fields in
# a union is compiled with -Qrevbit=yes as well (layout_options in
# difflib.sh). Anything else is a difference, named by its kind:
#   compile   zarn failed (an error or a crash in vonk, tesk or lunk)
#   fault     qlrun stopped the program (bad instruction, address, trap...)
#   limit     our program ran past the instruction limit
#   checksum  both ran and the checksums differ
# Each difference is saved as FOUND/<seed>-<kind>.c (with the zarn options
# in a comment at its top); with -r it is first reduced by creduce to a
# small program that still shows the same kind of difference.
#
# Usage: difftest.sh [-r] [-q] [-k] [-f FOUND] [-w WORK] FIRST [LAST]
#   -r  reduce each difference with creduce (slow: minutes each)
#   -q  print only differences and the summary
#   -k  keep the work directory
# Environment: ZARN, QLRUN (default: the build tree's), QLLIB, QLINC,
# ZARN_SETS (option sets tried in turn, seed by seed, separated by "|";
# default "|-O"), CSMITH_OPTIONS (csmith's size options), QLRUN_LIMIT
# (instructions, default 100000000), QLRUN_OPTIONS (more qlrun options, such
# as -c 68020 for -Qtarget=68020), REF_TIMEOUT (seconds, default 10).
# Exit status 0 when no seed differed, 1 otherwise, 2 on a usage error.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
reduce=no quiet=no keep=no
found=$here/found
work=
while getopts rqkf:w: opt; do
  case $opt in
    r) reduce=yes ;;
    q) quiet=yes ;;
    k) keep=yes ;;
    f) found=$OPTARG ;;
    w) work=$OPTARG ;;
    *) echo "usage: difftest.sh [-r] [-q] [-k] [-f FOUND] [-w WORK] FIRST [LAST]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: difftest.sh [-r] [-q] [-k] [-f FOUND] [-w WORK] FIRST [LAST]" >&2
  exit 2
fi
first=$1 last=${2:-$1}
case "$first$last" in *[!0-9]*) echo "difftest.sh: seeds are numbers" >&2; exit 2 ;; esac

ZARN=${ZARN:-$root/build/bin/zarn}
QLRUN=${QLRUN:-$root/build/bin/qlrun}
export QLLIB=${QLLIB:-$(dirname "$ZARN")/../qdos/lib/}
export QLINC=${QLINC:-$(dirname "$ZARN")/../qdos/include}
ZARN_SETS=${ZARN_SETS-"|-O"}
# C89 for a 32-bit target: no long long, no 64-bit arithmetic, no packed
# structures. csmith initialises automatic arrays with addresses of other
# automatics, which C89 does not allow: c89_arrays.py turns those
# initialisers into assignments, and a seed whose program it cannot rewrite
# safely is excluded. The sizes keep each program quick.
CSMITH_OPTIONS=${CSMITH_OPTIONS-"--max-funcs 4 --max-block-depth 3 --max-expr-complexity 6 --max-struct-fields 6"}
csmith_c89="--no-longlong --no-math64 --no-packed-struct"
QLRUN_LIMIT=${QLRUN_LIMIT:-100000000}
REF_TIMEOUT=${REF_TIMEOUT:-10}
gcc_include=$(m68k-linux-gnu-gcc -print-file-name=include)

for tool in csmith m68k-linux-gnu-gcc qemu-m68k python3 "$ZARN" "$QLRUN"; do
  command -v "$tool" >/dev/null 2>&1 || { echo "difftest.sh: $tool not found" >&2; exit 2; }
done
[ $reduce = no ] || command -v creduce >/dev/null 2>&1 || { echo "difftest.sh: creduce not found" >&2; exit 2; }

if [ -z "$work" ]; then
  work=$(mktemp -d "${TMPDIR:-/tmp}/difftest.XXXXXX")
  [ $keep = yes ] || trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work" "$found" || exit 2
"$here/gen_csmith_h.sh" >"$work/csmith.h" || exit 2

. "$here/difflib.sh"

# Writes the creduce interestingness test for a difference of kind $1: the
# program must stay a valid test (gcc compiles it without the warnings that
# mark undefined behaviour, and its run ends with a checksum) and still show
# the same kind of difference.
write_check() { # kind file options
  cat >"$2" <<EOF
#!/bin/sh
# Interestingness test for creduce: still a $1 difference?
f=prog.c
kind=$1
options="$3"
cp "$work/csmith.h" . 2>/dev/null
if [ \$kind != compile ]; then
  m68k-linux-gnu-gcc -m68000 -O1 -Wall -Wextra -c -nostdinc -isystem "$gcc_include" -I "$work" \$f -o /dev/null 2>gcc.err || exit 1
  grep -Eq 'uninitiali[sz]ed|no return statement|control reaches|incompatible|makes (pointer|integer) from|implicit declaration|too (few|many) arguments|out of bounds|array subscript|may be undefined|division by zero|shift count|dereferencing' gcc.err && exit 1
fi
export ZARN="$ZARN" QLRUN="$QLRUN" QLLIB="$QLLIB" QLINC="$QLINC" QLRUN_LIMIT="$QLRUN_LIMIT" REF_TIMEOUT="$REF_TIMEOUT"
here="$here" gcc_include="$gcc_include"
. "$here/difflib.sh"
want=\$(reference "\$PWD/\$f" "\$PWD")
[ -n "\$want" ] || exit 1
got=\$(ours "\$PWD/\$f" "\$PWD" "\$want" "\$options")
case "\$got" in
  "\$kind "*) exit 0 ;;
esac
exit 1
EOF
  chmod +x "$2"
}

run=0 excluded=0 refused=0 differ=0
seed=$first
nsets=$(echo "$ZARN_SETS" | awk -F'|' '{print NF}')
while [ "$seed" -le "$last" ]; do
  dir=$work/$seed
  mkdir -p "$dir"
  options=$(echo "$ZARN_SETS" | awk -F'|' -v i=$((seed % nsets + 1)) '{print $i}')
  # shellcheck disable=SC2086
  # (in the seed's directory: csmith leaves a platform.info where it runs)
  (cd "$dir" && csmith --seed "$seed" $csmith_c89 $CSMITH_OPTIONS -o prog.c) >/dev/null 2>&1 || {
    echo "seed $seed: csmith failed" >&2; exit 2; }
  cp "$work/csmith.h" "$dir/"
  python3 "$here/c89_arrays.py" "$dir/prog.c" 2>"$dir/c89.err"
  case $? in
    0) want=$(reference "$dir/prog.c" "$dir") ;;
    3) want=refused ;;
    *) echo "seed $seed: c89_arrays.py failed" >&2; exit 2 ;;
  esac
  if [ "$want" = refused ]; then
    refused=$((refused + 1))
    [ $quiet = yes ] || echo "seed $seed: excluded ($(cat "$dir/c89.err"))"
  elif [ -z "$want" ]; then
    excluded=$((excluded + 1))
    [ $quiet = yes ] || echo "seed $seed: excluded (reference build failed or timed out)"
  else
    run=$((run + 1))
    options=$(echo $options $(layout_options "$dir/prog.c"))
    got=$(ours "$dir/prog.c" "$dir" "$want" "$options")
    if [ "$got" = ok ]; then
      [ $quiet = yes ] || echo "seed $seed: ok [$options]"
    else
      differ=$((differ + 1))
      kind=${got%% *}
      echo "seed $seed: $got [$options]"
      saved=$found/$seed-$kind.c
      if [ $reduce = yes ]; then
        red=$dir/reduce
        mkdir -p "$red"
        cp "$dir/prog.c" "$work/csmith.h" "$red/"
        write_check "$kind" "$red/check.sh" "$options"
        if (cd "$red" && ./check.sh) >/dev/null 2>&1; then
          (cd "$red" && timeout 1800 creduce --n 1 ./check.sh prog.c >creduce.log 2>&1)
        else
          echo "seed $seed: the difference does not show under the reduction test; saved unreduced"
        fi
        { echo "/* csmith seed $seed: $got; zarn options: ${options:-(none)} */"; cat "$red/prog.c"; } >"$saved"
      else
        { echo "/* csmith seed $seed: $got; zarn options: ${options:-(none)} */"; cat "$dir/prog.c"; } >"$saved"
      fi
      echo "seed $seed: saved as $saved"
    fi
  fi
  [ $keep = yes ] || rm -rf "$dir"
  seed=$((seed + 1))
done
echo "seeds $first..$last: $run compared, $excluded excluded, $refused not C89, $differ differ"
[ $differ -eq 0 ]
