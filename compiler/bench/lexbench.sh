#!/bin/sh
# Builds and runs the lexer benchmark: lexes a generated 10 MB preprocessed
# file with vonk's lexer and times cpp -P on the same file.
#   compiler/bench/lexbench.sh [BUILD_DIR] [vonk_lexbench options]
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
[ $# -gt 0 ] && shift
cmake --build "$build" --target vonk_lexbench >/dev/null
exec "$build/bin/vonk_lexbench" "$@"
