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
# shellcheck source=../host_build.sh
source "$HERE/../host_build.sh"

mkdir -p "$FOLDER/work"
lock_build_folder "$FOLDER" bench
build_for_host g++ "$HERE" "$FOLDER"
"$FOLDER/bin/kelm_bench" "$FOLDER/work" 8>&-
