#!/usr/bin/env bash
# Fuzzes every libFuzzer target for HOURS hours each (fractions allowed, 0.5
# is half an hour), two targets at a time, one per core. Each target grows a
# scratch corpus from the seeds in tests/fuzz/corpus/<target>/; at its end the
# seeds and the grown corpus are minimised together with libFuzzer's -merge=1
# into a fresh folder, which then replaces the seeds, so the corpus kept in
# the repository is the minimised one and the next run starts from it. Named
# seeds (hand-made ones, and inputs that once found a fault) are always kept;
# the merge names the others by their SHA-1. A crashing input is kept under BUILD/fuzz-artifacts/.
#
# One summary line a target goes to standard output, and is appended to LOG
# when it is given. Exits non-zero when any target crashed.
#
# usage: tools/fuzz.sh HOURS [LOG]
# The build is build/fuzz (the fuzz preset), configured and brought up to
# date first; GALLOP_FUZZ_BUILD names another build folder of the same kind.
# GALLOP_FUZZ_TARGETS names the targets to fuzz (by default all five, as
# "tables sheets race options commentary"), so that the hours can be spread
# over several sittings.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ] || ! [[ $1 =~ ^([0-9]+\.?[0-9]*|\.[0-9]+)$ ]]; then
    echo "usage: $0 HOURS [LOG]" >&2
    exit 2
fi
hours=$1
log=${2:-}
if [ -n "$log" ]; then
    log=$(cd "$(dirname "$log")" && pwd)/$(basename "$log")
fi
seconds=$(awk -v h="$hours" 'BEGIN { s = int(h * 3600 + 0.5); print s < 1 ? 1 : s }')

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${GALLOP_FUZZ_BUILD:-build/fuzz}
if [ "$build" = build/fuzz ]; then
    [ -f build/fuzz/CMakeCache.txt ] || cmake --preset fuzz >&2
    cmake --build --preset fuzz >&2
else
    [ -f "$build/CMakeCache.txt" ] || cmake --preset fuzz -B "$build" >&2
    cmake --build "$build" >&2
fi
build=$(cd "$build" && pwd)

read -ra targets <<<"${GALLOP_FUZZ_TARGETS:-tables sheets race options commentary}"
for target in "${targets[@]}"; do
    case $target in
    tables | sheets | race | options | commentary) ;;
    *)
        echo "$0: no fuzz target '$target'" >&2
        exit 2
        ;;
    esac
done
artifacts=$build/fuzz-artifacts
mkdir -p "$artifacts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

files_in() {
    find "$1" -maxdepth 1 -type f | wc -l
}

# Fuzzes one target, minimises its corpus into the repository and writes its
# summary line to $work/<target>.summary.
fuzz_target() {
    local target=$1
    local fuzzer=$build/tests/fuzz/fuzz-$target
    local corpus=$root/tests/fuzz/corpus/$target
    local grown=$work/$target/grown merged=$work/$target/merged
    local fuzzlog=$work/$target/fuzz.log mergelog=$work/$target/merge.log
    mkdir -p "$grown" "$merged" "$corpus"
    local before
    before=$(files_in "$corpus")

    local options=(-timeout=10 -rss_limit_mb=2048 -artifact_prefix="$artifacts/$target-")
    local fuzzing=(-max_total_time="$seconds" -print_final_stats=1)
    if [ -f "$root/tests/fuzz/$target.dict" ]; then
        fuzzing+=(-dict="$root/tests/fuzz/$target.dict")
    fi
    local outcome="no crash"
    if ! "$fuzzer" "${options[@]}" "${fuzzing[@]}" "$grown" "$corpus" >"$fuzzlog" 2>&1; then
        local kept
        kept=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$fuzzlog" | tail -1)
        outcome="CRASH, input kept as ${kept:-nothing (see the log below)}"
        tail -n 40 "$fuzzlog" >"$work/$target.crashlog"
    fi
    local runs coverage
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$fuzzlog" | tail -1)
    coverage=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$fuzzlog" | tail -1 || true)

    # The named seeds first (the hand-made ones and the inputs that once found
    # a fault), so that the merge keeps them whatever they add; then whatever
    # of the rest and the grown corpus adds coverage.
    find "$corpus" -maxdepth 1 -type f -regextype posix-extended ! -regex '.*/[0-9a-f]{40}' -exec cp {} "$merged/" \;
    local after
    if "$fuzzer" "${options[@]}" -merge=1 "$merged" "$corpus" "$grown" >"$mergelog" 2>&1; then
        # A seed that stays keeps its name (the merge names files by their SHA-1).
        local seed sum
        for seed in "$corpus"/*; do
            [ -f "$seed" ] || continue
            sum=$(sha1sum "$seed" | cut -d' ' -f1)
            if [ -f "$merged/$sum" ] && [ ! -e "$merged/$(basename "$seed")" ]; then
                mv "$merged/$sum" "$merged/$(basename "$seed")"
            fi
        done
        find "$corpus" -maxdepth 1 -type f -delete
        cp "$merged"/* "$corpus/" 2>/dev/null || true
        after=$(files_in "$corpus")
    else
        after="$before (the merge failed; the corpus is left as it was)"
        tail -n 20 "$mergelog" >>"$work/$target.crashlog"
        outcome="$outcome; MERGE FAILED"
    fi
    echo "fuzz-$target: ${runs:-0} runs in $seconds s, ${coverage:-no coverage reported}," \
        "corpus $before -> $after files, $outcome" >"$work/$target.summary"
}

running=0
for target in "${targets[@]}"; do
    if [ $running -ge 2 ]; then
        wait -n || true
        running=$((running - 1))
    fi
    echo "fuzz.sh: fuzzing $target for $seconds s" >&2
    fuzz_target "$target" &
    running=$((running + 1))
done
wait

failed=0
{
    echo "fuzz.sh $(date -u +%Y-%m-%dT%H:%M:%SZ): $hours h ($seconds s) a target," \
        "$(git rev-parse --short HEAD 2>/dev/null || echo 'no commit')"
    for target in "${targets[@]}"; do
        if [ -f "$work/$target.summary" ]; then
            cat "$work/$target.summary"
        else
            echo "fuzz-$target: did not finish"
        fi
    done
} >"$work/summary"
for target in "${targets[@]}"; do
    if [ -f "$work/$target.crashlog" ] || [ ! -f "$work/$target.summary" ]; then
        failed=1
        [ ! -f "$work/$target.crashlog" ] || { echo "--- fuzz-$target:"; cat "$work/$target.crashlog"; } >&2
    fi
done
cat "$work/summary"
if [ -n "$log" ]; then
    cat "$work/summary" >>"$log"
fi
exit $failed
