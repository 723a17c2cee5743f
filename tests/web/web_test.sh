#!/usr/bin/env bash
# web_test.sh [recorder|page]: the web build, in two parts that ./test runs
# as steps of their own (with no argument, both, one after the other).
# The recorder part builds the web and web-asan presets, then
#  - proves that its recorder under node runs the same race as the Linux
#    recorder of the optimised build (tests/cross/same_race.sh), for the
#    shipped data and every race variant, once as built and once under
#    AddressSanitizer and UndefinedBehaviorSanitizer (preset web-asan);
#  - plays the whole race under node with the shipped sheets saved again as
#    8-bit RLE8, 8-bit plain, 24-bit top down and 32-bit V5, and checks that
#    every frame equals the shipped sheets' (tests/cross/resaved_sheets.sh).
# The page part builds the web preset, then
#  - type-checks the page's modules (typecheck.sh);
#  - runs node's test runner over the page's unit tests (unit/*.test.mjs:
#    the race link's reader under property tests with fast-check, and the
#    modules that need no browser) and its browser tests, one file a topic,
#    driven by puppeteer-core in the system's headless Chromium and, through
#    WebDriver BiDi, Firefox ESR, from a static server on 127.0.0.1:
#      playback.test.mjs   the race frame for frame, its end, Escape, scaling
#      own-files.test.mjs  the visitor's own data files and sprite sheets
#      editor.test.mjs     the race maker: downloads, Run, the advice
#      links.test.mjs      race links, race-day links and the calendar file
#      race-day.test.mjs   pages on a race-day link, the race card, the marker
#      offline.test.mjs    a first visit's bytes, offline, a new build
#      a11y.test.mjs       the keyboard, screen readers, phones, the policy
#      firefox.test.mjs    the core of it in Firefox ESR
#      clip.test.mjs       Save as video in both browsers, read back with
#                          ffprobe and ffmpeg
#      sound.test.mjs      the Sound button, and the samples the worklet plays
#      captions.test.mjs   the race's calls: the caption, the log, speech
#      words.test.mjs      the page's language: a pseudo-language at two
#                          widths, a change of language mid-race
#      board.test.mjs      the winner's board, a race day's hidden form, a page that holds still
#    two files at a time (most tests wait on a race in real time, and each
#    file has a browser of its own), every test on pages of its own, so that
#    one failure leaves the others to run.
# The dev preset's gallop-record is the reference, and its gallop-resave saves
# the sheets again; they are built here when missing.
set -euo pipefail
part=${1:-both}
case $part in
recorder | page | both) ;;
*)
    echo "usage: $0 [recorder|page]" >&2
    exit 2
    ;;
esac
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
cd "$source_dir"
source tools/deps.sh
gallop_install_packages
gallop_install_web_packages

# The two parts may run side by side: one builds at a time.
mkdir -p build
exec 9>build/web-build.lock
flock 9
if [ ! -x build/dev/run/gallop-record ] || [ ! -x build/dev/tests/gallop-resave ] ||
    [ ! -x build/dev/run/gallop-art ]; then
    cmake --preset dev >/dev/null
    cmake --build --preset dev -j 2 --target gallop-record gallop-resave gallop-art art rundata
fi
# The optimised build's gallop-art draws the sheets.
host_art=("-DGALLOP_HOST_ART=$source_dir/build/dev/run/gallop-art")
cmake --preset web "${host_art[@]}" >/dev/null
cmake --build --preset web -j 2
flock -u 9
run_dir=$source_dir/build/web/run

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

recorder_part() {
    tests/cross/same_race.sh web build/dev/run node "$run_dir/gallop-record.js" || failed=1
    tests/cross/resaved_sheets.sh web build/dev/tests/gallop-resave "$run_dir" \
        node "$run_dir/gallop-record.js" || failed=1

    # The node recorder writes no GIF: --gif is a usage error (exit 2), and
    # its usage does not offer it.
    local usage_rc=0 usage
    usage=$(cd "$scratch" && node "$run_dir/gallop-record.js" --gif race.gif 2>&1 >/dev/null) ||
        usage_rc=$?
    if [ "$usage_rc" = 2 ] && [[ $usage == *"usage: gallop-record"* && $usage != *"[--gif"* ]]; then
        echo "ok: web: --gif is a usage error, and the usage does not offer it"
    else
        echo "FAIL: web: --gif is a usage error, and the usage does not offer it (exit $usage_rc): $usage"
        failed=1
    fi

    # The same race once more with the recorder under AddressSanitizer and
    # UndefinedBehaviorSanitizer: the web layer's own code (sheets, back
    # buffer).
    flock 9
    cmake --preset web-asan "${host_art[@]}" >/dev/null
    cmake --build --preset web-asan -j 2
    flock -u 9
    tests/cross/same_race.sh web-asan build/dev/run \
        node "$source_dir/build/web-asan/run/gallop-record.js" || failed=1
}

page_part() {
    # The browser driver and the test tools at the versions in
    # package-lock.json; no browser download.
    (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
    tests/web/typecheck.sh || failed=1

    # The tests find the build, the Linux recorder and a scratch folder here
    # (tests/web/support/env.mjs).
    shopt -s nullglob
    local test_files=(tests/web/unit/*.test.mjs tests/web/*.test.mjs)
    shopt -u nullglob
    GALLOP_WEB_RUN_DIR=$run_dir GALLOP_REFERENCE_RUN_DIR=$source_dir/build/dev/run \
        GALLOP_WEB_SCRATCH=$scratch \
        node --test --test-concurrency=2 "${test_files[@]}" || failed=1
}

[ "$part" = page ] || recorder_part
[ "$part" = recorder ] || page_part
exit "$failed"
