# Sourced by the shell test stages. expect WHAT COMMAND...: WHAT holds when
# the command succeeds; prints an ok or FAIL line, prefixed by
# $expect_prefix, and counts it in passes or failures.
passes=0
failures=0
expect_prefix=${expect_prefix:-}

expect() {
    local what=$1
    shift
    if "$@"; then
        echo "ok: $expect_prefix$what"
        passes=$((passes + 1))
    else
        echo "FAIL: $expect_prefix$what"
        failures=$((failures + 1))
    fi
}

# expect_each JOBS FUNCTION ITEM...: runs FUNCTION ITEM for every item, JOBS
# at a time, each in a subshell with its output kept; then prints the
# outputs in the items' order and counts their ok and FAIL lines. For checks
# that each keep one processor busy (a whole race in a recorder), on a
# machine with more than one.
expect_each() {
    local jobs=$1 function=$2 outputs item count=0 running=0 k
    shift 2
    outputs=$(mktemp -d)
    for item in "$@"; do
        ("$function" "$item") >"$outputs/$count" 2>&1 &
        count=$((count + 1))
        running=$((running + 1))
        if [ "$running" -ge "$jobs" ]; then
            wait -n || true
            running=$((running - 1))
        fi
    done
    wait || true
    for ((k = 0; k < count; ++k)); do
        cat "$outputs/$k"
        passes=$((passes + $(grep -c '^ok: ' "$outputs/$k" || true)))
        failures=$((failures + $(grep -c '^FAIL: ' "$outputs/$k" || true)))
    done
    rm -rf "$outputs"
}
