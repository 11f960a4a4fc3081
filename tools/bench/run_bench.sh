#!/usr/bin/env bash
# Builds the benchmarks for the host with release optimisation and runs them.
#
#   run_bench.sh FOLDER
#
# FOLDER holds the build and, under work/, the descriptions, PPD files and caches measured. The
# exit status is the bench program's: 1 when a bound is missed.
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
FOLDER=$1

note() { printf '%s\n' "bench: $*" >&2; }

mkdir -p "$FOLDER/work"
exec 8>"$FOLDER/.lock"
if ! flock -n 8; then
    note "waiting for another bench run on $FOLDER"
    flock 8
fi

if [[ ! -f $FOLDER/build.ninja ]]; then
    CXX=g++ cmake -G Ninja -S "$HERE" -B "$FOLDER" >/dev/null
fi
ninja -C "$FOLDER" >"$FOLDER/build.log" 2>&1 || {
    cat "$FOLDER/build.log" >&2
    note "the build failed"
    exit 1
}
"$FOLDER/bin/kelm_bench" "$FOLDER/work" 8>&-
