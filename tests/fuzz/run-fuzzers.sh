#!/usr/bin/env bash
# Runs every fuzz target of a build folder for a number of seconds each, a few at a time.
#
#   tests/fuzz/run-fuzzers.sh <build folder> [seconds per target, default 30] [target name filter, a regex]
#
# Each target first replays its kept regression inputs once (a fixed crash must stay fixed; one that still fails is
# reported and the target is fuzzed all the same), then fuzzes with a working corpus in
# <build folder>/fuzz-corpus/<Reader> seeded from tests/fuzz/corpus/<Reader> (and any further seed folders the
# manifest names, such as outside test files); new inputs go to the working corpus only, so the seed folders stay
# small. Crashes, hangs and leaks are written to
# <build folder>/fuzz-artifacts/<Reader>/ and the log of each run to <build folder>/fuzz-logs/<Reader>.log.
# FUZZ_PARALLEL (default 4) targets run at once. Exits non-zero when any target failed.
set -u
build=${1:?usage: run-fuzzers.sh <build folder> [seconds] [filter]}
seconds=${2:-30}
filter=${3:-.}
parallel=${FUZZ_PARALLEL:-4}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
manifest="$build/tests/fuzz/fuzzers.txt"
[ -f "$manifest" ] || { echo "no $manifest: configure with CC=clang CXX=clang++ -DQUILLORY_FUZZ=ON" >&2; exit 2; }

export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$source_dir/tests/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
mkdir -p "$build/fuzz-logs"

run_one() {
    local exe=$1 max_len=$2 timeout=$3 seeds=$4 regressions=$5
    shift 5
    local name; name=$(basename "$exe"); local reader=${name%Fuzz}
    local work="$build/fuzz-corpus/$reader" artifacts="$build/fuzz-artifacts/$reader/"
    local log="$build/fuzz-logs/$reader.log"
    mkdir -p "$work" "$artifacts"
    : > "$log"
    local status=0
    if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions" 2>/dev/null)" ]; then
        if ! "$exe" -runs=0 -timeout="$timeout" "$regressions" >>"$log" 2>&1; then
            echo "FAIL  $reader: a kept regression input still fails (see $log); fuzzing it anyway"
            status=1
        fi
    fi
    local inputs=("$work"); [ -d "$seeds" ] && inputs+=("$seeds")
    local extra; for extra in "$@"; do [ -d "$extra" ] && inputs+=("$extra"); done
    if "$exe" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 -max_len="$max_len" \
        -artifact_prefix="$artifacts" -print_final_stats=1 "${inputs[@]}" >>"$log" 2>&1; then
        echo "ok    $reader ($(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | tail -1 | grep -o '[0-9]*$') runs)"
    else
        echo "FAIL  $reader: see $log and $artifacts"
        status=1
    fi
    return $status
}

failed=0
pids=()
while read -r exe max_len timeout seeds regressions extra; do
    [ -n "$exe" ] || continue
    basename "$exe" | grep -Eq "$filter" || continue
    # shellcheck disable=SC2086  # the extra seed folders are separate words
    run_one "$exe" "$max_len" "$timeout" "$seeds" "$regressions" $extra &
    pids+=($!)
    if [ "${#pids[@]}" -ge "$parallel" ]; then
        wait "${pids[0]}" || failed=1
        pids=("${pids[@]:1}")
    fi
done < "$manifest"
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
exit $failed
