#!/usr/bin/env bash
# Builds the fuzzers for the host and runs them side by side, each for the given seconds.
#
#   run_fuzzers.sh FOLDER SECONDS [JOBS]
#
# At most JOBS fuzzers run at once (default: all of them); the others wait for a place.
# FOLDER holds the build, the corpora (kept from run to run and grown by each), the logs and the
# findings of the last run. The description fuzzers start from the seed texts beside this script
# and the shipped description; the cache fuzzer from the blocks that those compile to; the
# settings-file fuzzer from the files in seeds/settings/; the PJL-SET line fuzzer from the blocks in
# seeds/pjl/; the bitmap-file fuzzer from the pictures that the driver set draws. A crash,
# a sanitizer report, an input that runs longer than TIMEOUT seconds or a memory blow-up is a
# finding: the input is kept under FOLDER/findings/<fuzzer>/ and the script exits with 1.
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
FOLDER=$1
SECONDS_EACH=$2
FUZZERS=(description description_dbcs cache settings_file pjl_line bmp_file)
JOBS=${3:-${#FUZZERS[@]}}
[[ $JOBS =~ ^[1-9][0-9]*$ ]] || { printf '%s\n' "fuzz: JOBS must be a positive number" >&2; exit 2; }
TIMEOUT=25  # seconds one input may take under the sanitizers

note() { printf '%s\n' "fuzz: $*" >&2; }
# shellcheck source=../host_build.sh
source "$HERE/../host_build.sh"

mkdir -p "$FOLDER"
lock_build_folder "$FOLDER" fuzz
build_for_host clang++ "$HERE" "$FOLDER"

descriptionSeeds=$FOLDER/seeds/description
cacheSeeds=$FOLDER/seeds/cache
settingsSeeds=$HERE/seeds/settings
pjlSeeds=$HERE/seeds/pjl
bmpSeeds=$FOLDER/seeds/bmp
rm -rf "$FOLDER/seeds" "$FOLDER/findings"
mkdir -p "$descriptionSeeds" "$cacheSeeds" "$bmpSeeds" "$FOLDER/logs"
cp "$HERE"/seeds/*.kmd "$ROOT"/driverset/description/*.KMD "$descriptionSeeds/"
"$FOLDER/bin/make_cache_seeds" "$cacheSeeds" "$descriptionSeeds"/*
python3 "$ROOT/tools/gen/gen_pictures.py" --source "$ROOT/driverset/pictures" --output "$FOLDER/seeds/pictures"
cp "$FOLDER"/seeds/pictures/*.bmp "$bmpSeeds/"

seeds_of() {
    case $1 in
    cache) echo "$cacheSeeds" ;;
    settings_file) echo "$settingsSeeds" ;;
    pjl_line) echo "$pjlSeeds" ;;
    bmp_file) echo "$bmpSeeds" ;;
    *) echo "$descriptionSeeds" ;;
    esac
}

RUNNING=()
stop_fuzzers() {
    local pid
    for pid in "${RUNNING[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
}
trap stop_fuzzers EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

note "running ${FUZZERS[*]} for $SECONDS_EACH s each, $JOBS at once (logs: $FOLDER/logs)"
start_fuzzer() {
    local name=$1
    local options=(-max_total_time="$SECONDS_EACH" -timeout="$TIMEOUT" -print_final_stats=1
                   -artifact_prefix="$FOLDER/findings/$name/")
    if [[ $name == description* ]]; then
        options+=(-dict="$HERE/description.dict")
    fi
    mkdir -p "$FOLDER/corpus/$name" "$FOLDER/findings/$name"
    "$FOLDER/bin/fuzz_$name" "${options[@]}" "$FOLDER/corpus/$name" "$(seeds_of "$name")" \
        >"$FOLDER/logs/$name.log" 2>&1 </dev/null 8>&- &
    RUNNING[$2]=$!
}

# Waits for the fuzzer at INDEX and tells its result; returns 1 on a finding.
finish_fuzzer() {
    local index=$1 name=${FUZZERS[$1]} status=0 runs finding
    local log=$FOLDER/logs/$name.log
    wait "${RUNNING[index]}" || status=$?
    unset 'RUNNING[index]'
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    if ((status == 0)); then
        note "$name: ${runs:-?} inputs, no finding"
        return 0
    fi
    # The report from its first line on, without libFuzzer's own stack frames.
    sed -n '/ERROR\|runtime error\|SUMMARY/,$p' "$log" | grep -v 'in fuzzer::\|in main \|libc_start\|in _start' |
        head -n 40 >&2
    note "$name: finding (exit status $status); log: $log"
    for finding in "$FOLDER/findings/$name"/*; do
        [[ -e $finding ]] && note "  input: $finding (rerun: $FOLDER/bin/fuzz_$name $finding)"
    done
    return 1
}

# The fuzzers start in order and are waited for in order: the oldest running one ends first,
# since each runs for the same time.
failed=0
next=0
for index in "${!FUZZERS[@]}"; do
    while ((next < ${#FUZZERS[@]} && next < index + JOBS)); do
        start_fuzzer "${FUZZERS[next]}" "$next"
        next=$((next + 1))
    done
    finish_fuzzer "$index" || failed=1
done
exit "$failed"
