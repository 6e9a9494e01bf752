#!/usr/bin/env bash
# Runs test suites under valgrind's memcheck: run-memcheck.sh <build dir> <jobs> <suite>...
# Each suite runs as GoogleTest shards side by side, at most <jobs> at once. A shard fails on a failed case or on any
# memcheck error (invalid reads and writes, uses of uninitialised values, bad frees), library-internal noise aside
# (tests/valgrind.supp, each entry with its reason). Leaks are LeakSanitizer's part in `make test` and are not
# checked here. Logs go to <build dir>/memcheck-logs; the run ends with a line per failed shard and the time taken.
set -uo pipefail

build=$1
jobs=$2
shift 2
root=$(cd "$(dirname "$0")/../.." && pwd)
logs=$build/memcheck-logs
shards=${MEMCHECK_SHARDS:-3}

# The UIKit suite is mostly layout and drawing by our own code, which AddressSanitizer covers; its picture readers
# are what hand buffers to libpng, libjpeg, giflib and Cairo, and the stretched pictures it keeps are Cairo surfaces
# drawn into and copied from.
filterOf() {
    case $1 in
        uikit_tests) echo 'ImageCodec.*:ImageLimits.*:NamedImage*.*:UIImage.*:StretchedImageCache.*' ;;
        # Ten seconds of 720p through libx264 take longer than the case's two minutes under memcheck; the writer's
        # scaling and the decoder's frames are run by the other writer and grab cases.
        media_video_tests) echo '*:-VideoLayer.ExportWithALengthLimitIsNeverLargerAndKeepsTheTurnedPicture' ;;
        # The fake file server's variants: the pictures it decodes and scales, the movies whose posters it takes.
        fake_http_tests) echo 'FakeThumbnails.*' ;;
        *) echo '*' ;;
    esac
}

rm -rf "$logs"
mkdir -p "$logs"
start=$(date +%s)

jobsFile=$logs/jobs
: >"$jobsFile"
for suite in "$@"; do
    exe=$(find "$build/tests" "$build/app" -type f -name "$suite" -perm -u+x 2>/dev/null | head -n 1)
    if [ -z "$exe" ]; then
        echo "memcheck: no executable $suite under $build" >&2
        exit 2
    fi
    for ((i = 0; i < shards; i++)); do
        echo "$suite $exe $i $(filterOf "$suite")" >>"$jobsFile"
    done
done

runShard() {
    local suite=$1 exe=$2 index=$3 filter=$4
    local log=$logs/$suite.$index
    GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$index \
        valgrind --tool=memcheck --error-exitcode=99 --leak-check=no --num-callers=40 \
        --suppressions="$root/tests/valgrind.supp" --gen-suppressions=all --log-file="$log.valgrind" \
        "$exe" --gtest_filter="$filter" >"$log.out" 2>&1
    local rc=$?
    if [ $rc -eq 0 ]; then
        echo "memcheck: $suite shard $index clean"
    elif [ $rc -eq 99 ]; then
        echo "memcheck: $suite shard $index: memcheck errors, see $log.valgrind" | tee -a "$logs/failed"
    else
        echo "memcheck: $suite shard $index: cases failed (exit $rc), see $log.out" | tee -a "$logs/failed"
    fi
}
export -f runShard
export logs shards root

xargs -P "$jobs" -L 1 bash -c 'runShard "$@"' _ <"$jobsFile"

echo "memcheck: $(($(date +%s) - start)) s for $*"
if [ -s "$logs/failed" ]; then
    echo "memcheck: failed:"
    cat "$logs/failed"
    exit 1
fi
echo "memcheck: every shard clean"
