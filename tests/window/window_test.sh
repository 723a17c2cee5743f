#!/usr/bin/env bash
# The program in a real window on its own virtual X display.
#
#   window_test.sh CASE GALLOP RECORDER RUN_DIR [ICON]
#
# CASE is one of
#   race          the window's title, size and icon (the PNG file ICON); a
#                 screenshot from the wait in the gate equals the recorder's
#                 frame; the program closes itself after about 21 s with exit
#                 code 0
#   escape        Escape closes the window on its release, with exit code 0
#   missing-data  without deta/rival.txt the error message box appears alone,
#                 with no "GALLOP" window behind it; a key press dismisses it,
#                 and the program exits 0
#   box-signal    SIGTERM, and then SIGINT, while that box is up end the
#                 program and the box at once, the program with the shell's
#                 code for the signal (143, 130)
#   no-display    where no display can be reached, the program says so and
#                 exits 1 at once, rather than run the race where no one sees it
#   commentary    with --commentary the window prints the recorder's calls,
#                 in the language that --lang names, or else the locale's
#                 (LC_ALL, LC_MESSAGES, LANG): two whole races, and three
#                 starts to the gate's call
#   sound         the sound the window plays, caught by SDL's disk driver: the
#                 bell is heard with the gate's frame, and the crowd and the
#                 hooves while the field runs, to the end of the race
#   mute          with --mute the sound device is never opened
#   no-sound-device  where no sound device opens, the race runs its whole
#                 length silently: no message box, nothing printed, exit code 0
#   scale-sizes   the window's size on a 1920x1200 and a 3840x2160 screen
#                 under a window manager: --scale N, or else the desktop's
#                 scale (GDK_SCALE, Xft.dpi) where the window fits the screen
#   scale-race    at --scale 2 each pixel of the recorder's frame is a 2x2
#                 block, in the gate and in the run (the X server scales);
#                 the race lasts as long as at scale 1
#   full-screen-race  the same in full screen from a window of scale 1 on a
#                 1920x1200 screen, where the program writes the blocks that
#                 changed
#   full-screen   F11 and Alt+Enter toggle full screen: one of the
#                 recorder's frames in the largest whole blocks that fit,
#                 centred on black; Escape closes it there
# GALLOP and RECORDER are the two programs; RUN_DIR holds deta/ and image/.
# The window is checked against the recorder's frames: the frames it may be
# showing at a screenshot are those it notes it has shown (GALLOP_SHOWN_LOG),
# never guessed from the machine's pace.
set -euo pipefail

case_name=$1
gallop=$(realpath "$2")
# A sanitizer build takes its reference frames from the optimised build's
# recorder, which must have been built first.
[ -x "$3" ] || { echo "FAIL: no recorder at $3 to take the reference frames from (build the dev preset first)" >&2; exit 1; }
recorder=$(realpath "$3")
run_dir=$(realpath "$4")
icon=${5:+$(realpath "$5")}

# In a sanitizer build the program is checked for memory errors but not for
# leaks: the GL driver and the D-Bus library that SDL loads keep memory to the
# end, and the driver is unloaded before the leak check can name it. The
# program's own memory is leak-checked by the unit tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export TSAN_OPTIONS="suppressions=$(dirname "$(realpath "$0")")/tsan.supp${TSAN_OPTIONS:+ $TSAN_OPTIONS}"
# The window plays its sound on SDL's dummy device, which takes it at a
# device's pace and plays it nowhere: no test is heard on a speaker, and each
# runs the same on every machine. The sound cases choose their own.
export SDL_AUDIODRIVER=dummy
# The desktop's scale is the test's to set.
unset GDK_SCALE

work=$(mktemp -d)
xvfb_pid=
wm_pid=
gallop_pid=
source "$(dirname "$(realpath "$0")")/../../tools/virtual_display.sh"
# KEEP_WORK=1 keeps the work folder (screenshots, frames, logs) to look at.
cleanup() {
    stop_processes "$gallop_pid" "$wm_pid" "$xvfb_pid"
    [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if [ -s "$work/output" ]; then
        echo "--- the program's output:" >&2
        cat "$work/output" >&2
    fi
    exit 1
}

now_ms() {
    date +%s%3N
}

# A copy of the run directory that the test may change.
mkdir "$work/run"
cp -r "$run_dir/deta" "$run_dir/image" "$work/run/"

start_virtual_display "$work" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"

# NAME=VALUE words that a case adds to the program's environment.
program_env=()
start_program() {
    # A program started in the background by a script ignores SIGINT; the
    # program here hears it, as one started from a terminal does.
    rm -f "$work/shown" "$work/output"
    (cd "$work/run" &&
        exec env --default-signal=INT "${program_env[@]}" GALLOP_SHOWN_LOG="$work/shown" \
            "$gallop" "$@") \
        >"$work/output" 2>&1 &
    gallop_pid=$!
    started_ms=$(now_ms)
}

# Waits up to $1 seconds for the program to end; sets exit_code.
wait_for_exit() {
    local limit_ms=$(($(now_ms) + $1 * 1000))
    while kill -0 "$gallop_pid" 2>/dev/null; do
        [ "$(now_ms)" -lt "$limit_ms" ] || fail "the program did not end within $1 s"
        sleep 0.05
    done
    exit_code=0
    wait "$gallop_pid" || exit_code=$?
    gallop_pid=
    ended_ms=$(now_ms)
}

# Prints the ids of the top-level windows whose name is $1 (possibly empty).
top_windows_named() {
    xwininfo -root -children | sed -n "s/^ *\(0x[0-9a-f]*\) \"$1\": .*/\1/p"
}
# The untitled top-level windows other than the program's own window $1.
untitled_windows_besides() {
    xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) (has no name): .*/\1/p' |
        grep -vx "$1"
}

# Those of the windows on standard input that are mapped. X lists a window
# as soon as it is created, before its owner has set its properties and
# mapped it; a mapped window has them all.
mapped() {
    local candidate
    while read -r candidate; do
        if xwininfo -id "$candidate" 2>/dev/null | grep -q 'Map State: IsViewable'; then
            echo "$candidate"
        fi
    done
}
mapped_untitled_windows_besides() {
    untitled_windows_besides "$1" | mapped
}
mapped_windows_named() {
    top_windows_named "$1" | mapped
}

# The words of a window's icon as X holds them (_NET_WM_ICON: width, height,
# then one 0xAARRGGBB word per pixel), one a line.
window_icon() {
    xprop -id "$1" -notype 32c _NET_WM_ICON | sed 's/^[^=]*= //' | tr -d ' ' | tr ',' '\n'
}
# The same for a PNG file, fully transparent pixels as 0.
png_icon() {
    identify -format '%w\n%h\n' "$1"
    convert "$1" -depth 8 rgba:- | od -An -v -tu1 -w4 |
        awk '{ printf "%.0f\n", $4 == 0 ? 0 : $4 * 16777216 + $1 * 65536 + $2 * 256 + $3 }'
}

# The processes of the program, the box's included, on this display.
programs_on_display() {
    local pid
    for pid in /proc/[0-9]*; do
        pid=${pid#/proc/}
        if [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$gallop" ] &&
            tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "DISPLAY=$DISPLAY"; then
            echo "$pid"
        fi
    done
}

# Waits up to 30 s for a top-level window that `$@` prints; sets window. A
# sanitizer build on a busy machine can take seconds to start a process.
wait_for_window() {
    local limit_ms=$(($(now_ms) + 30000))
    window=
    local seen=none listing
    while [ "$(now_ms)" -lt "$limit_ms" ]; do
        window=$("$@" | head -n 1) || true
        [ -n "$window" ] && return 0
        # The last list that had a window in it, for the report of a failure.
        listing=$(xwininfo -root -children 2>&1 | grep -v '^$') || true
        ! grep -q '^ *0x' <<<"$listing" || seen=$listing
        if ! kill -0 "$gallop_pid" 2>/dev/null; then
            local code=0
            wait "$gallop_pid" || code=$?
            gallop_pid=
            fail "the program ended with exit code $code $(($(now_ms) - started_ms)) ms after" \
                "its start, before its window appeared ($*). The last windows seen:" \
                "$seen"
        fi
        sleep 0.05
    done
    fail "no window appeared within 30 s ($*): $(xwininfo -root -children | grep '^ *0x')"
}

# Replaces the display with a screen of $1 (WIDTHxHEIGHT) that openbox
# manages, as on a desktop: the window manager frames and places windows,
# answers the requests for full screen and gives the usable area.
open_desktop() {
    stop_processes "$gallop_pid" "$wm_pid" "$xvfb_pid"
    wm_pid=
    rm -f "$work/display"
    start_virtual_display "$work" "$1" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" openbox --sm-disable \
        >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    fail "openbox did not start: $(cat "$work/openbox.log")"
}
# The program's window inside the window manager's frame, once mapped.
gallop_window() {
    local id
    id=$(xdotool search --onlyvisible --name '^GALLOP$' 2>/dev/null | head -n 1) || true
    [ -z "$id" ] || printf '0x%x\n' "$id"
}
# WIDTHxHEIGHT of a window's client area.
window_size() {
    xwininfo -id "$1" | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w "x" h }'
}
# Waits up to 10 s for window $1 to be $2 (WIDTHxHEIGHT) in size, after
# what $3 says.
wait_for_size() {
    for _ in $(seq 200); do
        [ "$(window_size "$1")" = "$2" ] && return 0
        sleep 0.05
    done
    fail "${3:-}: the window is $(window_size "$1"), not $2"
}
# The picture in window $1 (root: the whole screen) into $2, meant for the
# wait in the gate: 100 ticks of at least 30 ms, which begin after the
# program has started, every one of them the same picture. A slow start (a
# sanitizer build on a busy machine) may not have shown anything at the
# first look: a picture still all black is taken again. Sets before and
# after (shoot_counted).
shoot_in_gate() {
    local sleep_ms=$((1200 - ($(now_ms) - started_ms)))
    [ "$sleep_ms" -le 0 ] || sleep "$((sleep_ms / 1000)).$(printf '%03d' $((sleep_ms % 1000)))"
    for _ in $(seq 10); do
        shoot_counted "$1" "$2"
        shot_ms=$(now_ms)
        [ "$(convert "$2" -format '%[fx:maxima]' info:)" = 0 ] || break
        sleep 0.1
    done
}
# The recorder's frame 50 with each pixel a $1 x $1 block, in the middle of a
# black screen of $2 (WIDTHxHEIGHT; the blocks alone when empty), into $3.
# Made before the program starts: a sanitizer build's recorder on a busy
# machine may take longer than the wait in the gate.
expected_picture() {
    [ -s "$work/frames/frame-0050.png" ] ||
        "$recorder" --dir "$work/run" --frames "$work/frames" --at 50 >/dev/null
    convert "$work/frames/frame-0050.png" -sample "$(($1 * 100))%" \
        ${2:+-background black -gravity center -extent "$2"} "$3"
}
# The number of pixels in which pictures $1 and $2 differ.
pixels_differing() {
    compare -metric AE "$1" "$2" null: 2>&1 || true
}
# Sets difference to the number of pixels in which a screenshot of window $1
# meant for the wait in the gate (its part $3, WIDTHxHEIGHT+X+Y, when given)
# differs from the picture $2, the recorder's frame 50 (in blocks, for a
# larger scale): gate_picture_difference takes the screenshot and judges it
# at once; a test that must not slow the program down takes it with
# shoot_in_gate and judges it with shot_difference once the program has
# closed.
gate_picture_difference() {
    shoot_in_gate "$1" "$work/shot.ppm"
    shot_difference "$work/shot.ppm" "$before" "$after" "$2" "${3:-}"
}
# Sets difference for screenshot $1, taken while the program had shown $2 to
# $3 pictures by its own count (before and after of shoot_counted), against
# the picture $4 of the wait in the gate, in the screenshot's part $5 when
# given. Where the program says it may have shown a picture past the gate's
# by then (a busy machine, a slow build), the screenshot must instead be
# whole blocks of one of the recorder's frames that it may have shown;
# difference is then 0 when it is, and says what it is otherwise.
shot_difference() {
    [ "$1" = "$work/shot.ppm" ] || cp "$1" "$work/shot.ppm"
    [ -z "${5:-}" ] || convert "$work/shot.ppm" -crop "$5" +repage "$work/shot.ppm"
    before=$2 after=$3
    shown_ticks
    if [ "$last" -le 100 ]; then
        difference=$(pixels_differing "$work/shot.ppm" "$4")
        return
    fi
    echo "The screenshot came as the program may have shown ticks $first to $last."
    if ! in_whole_blocks "$work/shot.ppm"; then
        difference="all (not whole blocks)"
        return
    fi
    match_recorded_frame
    difference=$([ -n "$matched" ] && echo 0 || echo "all (none of the frames of $shown_range)")
}

# Tells whether picture $1 is made of whole blocks, 800 x 600 of them, and
# keeps each block as a single pixel in $work/shot-pixels.png.
in_whole_blocks() {
    convert "$1" -sample 800x600 "$work/shot-pixels.png"
    convert "$work/shot-pixels.png" -sample "$(identify -format %wx%h "$1")" "$work/shot-blocks.png"
    [ "$(pixels_differing "$1" "$work/shot-blocks.png")" = 0 ]
}
# How many pictures the program has shown so far, by its own account: the
# lines of the log that GALLOP_SHOWN_LOG names, one a picture, each the
# ticks before and after its draw.
shown_count() {
    if [ -f "$work/shown" ]; then wc -l <"$work/shown"; else echo 0; fi
}
# Takes a screenshot of window $1 into $2, and sets before and after to the
# pictures shown by then, as the program counts them. The screenshot is
# written as a plain PPM file: compressing a picture of a few million pixels
# to PNG takes seconds on a busy machine, through which the race would run
# on and the screenshot would match a wider range of frames. A window that has gone
# (a race that ended before the screenshot, on a busy machine) fails the
# test at once: import would wait on for it forever.
shoot_counted() {
    local rc=0
    before=$(shown_count)
    if xwininfo -id "$1" >/dev/null 2>&1; then
        timeout 60 import -window "$1" -depth 8 "ppm:$2" || rc=$?
    else
        rc=gone
    fi
    after=$(shown_count)
    [ "$rc" = 0 ] || fail "no screenshot of window $1 (import: $rc); the program's race may" \
        "have ended before it, $(($(now_ms) - started_ms)) ms after the start"
}
# Tells whether the screenshot $1 is, in its part $2 (WIDTHxHEIGHT+X+Y),
# whole blocks with black around it; keeps those blocks as single pixels in
# $work/shot-pixels.png.
blocks_on_black() {
    local pw ph px py
    IFS='x+' read -r pw ph px py <<<"$2"
    [ "$(convert "$1" -fill black \
        -draw "rectangle $px,$py $((px + pw - 1)),$((py + ph - 1))" -format '%[fx:maxima]' info:)" = 0 ] ||
        return 1
    convert "$1" -crop "$2" +repage "$work/shot-picture.png"
    in_whole_blocks "$work/shot-picture.png"
}
# Waits up to 10 s until the program has shown $1 more pictures than the
# $2 it had shown before.
wait_for_pictures() {
    for _ in $(seq 200); do
        [ "$(shown_count)" -lt $(($2 + $1)) ] || return 0
        sleep 0.05
    done
}
# Sets first and last to the ticks whose pictures the program may have had on
# the screen at the last screenshot: from the picture before the last noted
# as the screenshot began (the window may not have shown that one yet) to the
# last noted once it was taken. Tick 0, before the race's first update, shows
# as tick 1 does.
shown_ticks() {
    local from=$((before > 1 ? before - 1 : 1))
    first=$( (sed -n "${from}p" "$work/shown" 2>/dev/null || true) | cut -d' ' -f1)
    last=$( (sed -n "${after}p" "$work/shown" 2>/dev/null || true) | cut -d' ' -f2)
    first=$((${first:-1} > 1 ? ${first:-1} : 1))
    last=$((${last:-1} > first ? ${last:-1} : first))
}
# Sets matched to the recorder's frame that the last screenshot's blocks
# ($work/shot-pixels.png) show, among those the program may have had on the
# screen then (shown_ticks); empty when none is. However slowly a busy
# machine runs the program, the frame is among them.
# The frames and the screenshot are made raw RGB once, and compared byte for
# byte: a slow screenshot on a busy machine may span a hundred frames. Where
# the window reaches past the screen's foot, the screenshot holds its top
# part, and the frames are compared on that part.
match_recorded_frame() {
    matched=
    shown_ticks
    rm -rf "$work/around"
    "$recorder" --dir "$work/run" --frames "$work/around" --at "$first-$last" >/dev/null
    convert "$work/shot-pixels.png" -depth 8 "rgb:$work/shot.rgb"
    local frames=("$work"/around/frame-*.png) size k=0
    size=$(stat -c %s "$work/shot.rgb")
    convert "${frames[@]}" -crop "$(identify -format %wx%h "$work/shot-pixels.png")+0+0" +repage \
        -depth 8 "rgb:$work/around.rgb"
    for frame in "${frames[@]}"; do
        if cmp -s -i "0:$((k * size))" -n "$size" "$work/shot.rgb" "$work/around.rgb"; then
            matched=$frame
            break
        fi
        k=$((k + 1))
    done
    shown_range="ticks $first to $last"
}

case "$case_name" in
race)
    expected_picture 1 "" "$work/expected.png"
    start_program
    wait_for_window mapped_windows_named GALLOP
    info=$(xwininfo -id "$window")
    grep -q "^xwininfo: Window id: $window \"GALLOP\"$" <<<"$info" || fail "title: $info"
    grep -q "^ *Width: 800$" <<<"$info" || fail "client width: $info"
    grep -q "^ *Height: 600$" <<<"$info" || fail "client height: $info"
    # Neither resizable nor maximisable: the smallest and largest size are the same.
    hints=$(xprop -id "$window" WM_NORMAL_HINTS)
    grep -q "minimum size: 800 by 600" <<<"$hints" || fail "size hints: $hints"
    grep -q "maximum size: 800 by 600" <<<"$hints" || fail "size hints: $hints"
    # The program's own icon, as gallop-art draws it, pixel for pixel.
    if [ -n "$icon" ]; then
        png_icon "$icon" >"$work/icon"
        cmp -s <(window_icon "$window") "$work/icon" ||
            fail "the window's icon is not $icon: $(xprop -id "$window" _NET_WM_ICON | head -c 200)"
    fi

    # A screenshot from the wait in the gate equals the recorder's frame 50
    # (or, where a slow program showed the gate late, the recorder's frame of
    # what it says it showed).
    gate_picture_difference "$window" "$work/expected.png"
    [ "$difference" = 0 ] || fail "the window differs from the recorded frame in $difference pixels" \
        "(the screenshot was done $((shot_ms - started_ms)) ms after the start)"

    # The race closes itself. Its pace is measured by tools/measure-window.sh;
    # here a busy machine or a sanitizer build may stretch the ticks.
    wait_for_exit 120
    [ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
    # Counted from the program's start, not from when the window was seen:
    # the frame thread may tick before the window is mapped, and under a
    # sanitizer on a busy machine the window is seen late, which would count
    # as a short race.
    runtime_ms=$((ended_ms - started_ms))
    # 700 ticks of 30 ms sleep each, plus the updates, before the first close request.
    [ "$runtime_ms" -ge 21000 ] || fail "the race ended after only $runtime_ms ms"
    echo "The race ran $runtime_ms ms from its window's appearance to the program's end:" \
        "$((runtime_ms * 1000 / 701)) µs per tick over 701 ticks."
    ;;
escape)
    start_program
    wait_for_window mapped_windows_named GALLOP
    xdotool windowfocus --sync "$window"
    sleep 0.5
    xdotool keydown Escape
    sleep 0.5
    kill -0 "$gallop_pid" 2>/dev/null || fail "the window closed on the key-down"
    xdotool key Return space a
    sleep 0.3
    kill -0 "$gallop_pid" 2>/dev/null || fail "another key closed the window"
    xdotool keyup Escape
    released_ms=$(now_ms)
    wait_for_exit 5
    [ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
    echo "Closed $((ended_ms - released_ms)) ms after Escape was released."
    ;;
missing-data)
    rm "$work/run/deta/rival.txt"
    start_program
    # The message box has no title of its own: it is the one top-level window
    # without a name.
    wait_for_window mapped_untitled_windows_besides none
    [ "$(untitled_windows_besides none | wc -l)" -eq 1 ] ||
        fail "more than one untitled window: $(xwininfo -root -children)"
    hints=$(xprop -id "$window" _NET_WM_WINDOW_TYPE WM_NAME)
    grep -q "_NET_WM_WINDOW_TYPE_DIALOG" <<<"$hints" || fail "not a dialog: $hints"
    grep -qE '^WM_NAME\(.*\) =( "")? *$' <<<"$hints" || fail "the box has a title: $hints"
    sleep 0.3
    kill -0 "$gallop_pid" 2>/dev/null || fail "the program did not wait for the message box"
    [ -z "$(mapped_windows_named GALLOP)" ] || fail "a GALLOP window stands behind the box"
    xdotool windowfocus --sync "$window"
    xdotool key Return
    wait_for_exit 5
    [ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
    [ ! -s "$work/output" ] || fail "the program printed something"
    ;;
box-signal)
    rm "$work/run/deta/rival.txt"
    for signal in TERM:143 INT:130; do
        start_program
        wait_for_window mapped_untitled_windows_besides none
        kill -s "${signal%:*}" "$gallop_pid"
        signalled_ms=$(now_ms)
        wait_for_exit 5
        [ "$exit_code" -eq "${signal#*:}" ] || fail "SIG${signal%:*}: exit code $exit_code"
        # The box's process is gone with its window.
        for _ in $(seq 20); do
            [ -z "$(programs_on_display)$(mapped_untitled_windows_besides none)" ] && break
            sleep 0.05
        done
        [ -z "$(programs_on_display)" ] || fail "SIG${signal%:*}: left running: $(programs_on_display)"
        [ -z "$(mapped_untitled_windows_besides none)" ] || fail "SIG${signal%:*}: the box stays"
        [ ! -s "$work/output" ] || fail "SIG${signal%:*}: the program printed something"
        echo "SIG${signal%:*} ended the program $((ended_ms - signalled_ms)) ms after it was sent."
    done
    ;;
commentary)
    # With --commentary the window prints the race's calls as they are made,
    # the same calls at the same ticks as the recorder's captions in the
    # same language. A row: that language; how much of the race is played,
    # all of it or up to the first call, the gate's at tick 1, after which
    # SIGINT closes the window; LC_ALL, LC_MESSAGES and LANG (- for empty);
    # and any arguments beside --commentary.
    printed_call='^[0-9]+:[0-9]{2}\.[0-9]{3} '
    while read -r -u 3 language length lc_all lc_messages lang arguments; do
        row="$language from LC_ALL=$lc_all LC_MESSAGES=$lc_messages LANG=$lang${arguments:+ $arguments}"
        program_env=("LC_ALL=${lc_all#-}" "LC_MESSAGES=${lc_messages#-}" "LANG=${lang#-}")
        # shellcheck disable=SC2086 # the row's arguments are words
        start_program --commentary ${arguments:-}
        ticks=700
        if [ "$length" = first ]; then
            ticks=1
            for _ in $(seq 600); do
                if grep -qsE "$printed_call" "$work/output" || ! kill -0 "$gallop_pid" 2>/dev/null; then
                    break
                fi
                sleep 0.05
            done
            kill -s INT "$gallop_pid" 2>/dev/null || true
        fi
        wait_for_exit 120
        [ "$exit_code" -eq 0 ] || fail "$row: exit code $exit_code"
        "$recorder" --dir "$work/run" --ticks "$ticks" --lang "$language" \
            --captions "$work/calls.vtt" >/dev/null
        # Each cue as the window prints it: M:SS.mmm from its start, then its text.
        awk '/ --> / { split($1, t, /[:.]/); start = sprintf("%d:%s.%s", t[1] * 60 + t[2], t[3], t[4]); next }
             start != "" && $0 != "" {
                 gsub(/&lt;/, "<"); gsub(/&gt;/, ">"); gsub(/&amp;/, "\\&")
                 print start " " $0; start = "" }' "$work/calls.vtt" >"$work/expected"
        [ "$(wc -l <"$work/expected")" -ge $((ticks == 1 ? 1 : 5)) ] ||
            fail "$row: too few captions: $(cat "$work/calls.vtt")"
        grep -E "$printed_call" "$work/output" >"$work/printed" || true
        # Closed at the gate, the window may have made the next call too.
        [ "$length" = whole ] || sed -i "$(wc -l <"$work/expected")q" "$work/printed"
        diff "$work/expected" "$work/printed" >&2 || fail "$row: the calls differ from the recorder's"
        echo "ok: $row, the calls printed: $(wc -l <"$work/printed"), the first: $(head -n 1 "$work/printed")"
    done 3<<'ROWS'
en whole - - C.UTF-8
ja whole - - fr_FR.UTF-8 --lang ja
fr first - - fr_FR.UTF-8
ja first - ja_JP.UTF-8 fr_FR.UTF-8
en first C.UTF-8 ja_JP.UTF-8 fr_FR.UTF-8
ROWS
    ;;
sound)
    # SDL's disk driver writes what the device plays to a file, 32-bit float
    # stereo at 48 kHz as the program asks, at its own pace: a device period
    # (10 ms) after each sleep of SDL_DISKAUDIODELAY ms, 9 here to make up
    # for the writes and a busy machine. When the driver wrote which part of
    # the file is noted as it grows (in ms, and only where the look at its
    # size took no more than 5 ms).
    # One process takes the notes, every 20 ms: a command started for each
    # look could take more than 5 ms every time on a busy machine, and leave
    # no note at all.
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw" SDL_DISKAUDIODELAY=9 \
        GALLOP_TICK_LOG="$work/ticks" start_program
    perl -MTime::HiRes=time,sleep -e '
        my ($pid, $file) = @ARGV;
        my $limit = time + 120;
        $| = 1;
        while (kill(0, $pid) && time < $limit) {
            my $before = time;
            my $size = -s $file // 0;
            my $after = time;
            printf "%.0f %d\n", ($before + $after) * 500, $size if $after - $before <= 0.005;
            sleep 0.02;
        }' "$gallop_pid" "$work/sound.raw" >"$work/growth"
    wait_for_exit 5
    [ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
    [ -s "$work/sound.raw" ] || fail "nothing was played"
    [ "$(wc -l <"$work/growth")" -ge 100 ] ||
        fail "too few notes of when the sound was written to time it: $(wc -l <"$work/growth")"
    # The left channel, frame by frame: the first sound, that of the first
    # frame, as the crowd murmurs in the gate from the start; the bell, the
    # first sample four times as loud as the murmur's loudest in its first
    # second; the level of the whole sound and of its band under 150 Hz,
    # where the hooves thud and the crowd is not, in that first second and
    # in four seconds of the run from 1.5 s after the bell; and the seconds
    # from the first sound to the end that are silent throughout.
    od -An -v -tf4 -w8 "$work/sound.raw" | awk -v growth="$work/growth" '
        BEGIN {
            while ((getline line < growth) > 0) {
                split(line, field, " ")
                ++n; ms[n] = field[1]; bytes[n] = field[2]
            }
            first = -1; bell = -1
            cut = 1 - exp(-2 * 3.14159265 * 150 / 48000)
        }
        # When the driver wrote frame p, in ms, between the notes around it.
        function written(p,    end, i) {
            end = 8 * (p + 1)
            for (i = 2; i < n && bytes[i] < end; ++i) {}
            if (bytes[i] == bytes[i - 1]) return ms[i]
            return ms[i - 1] + (ms[i] - ms[i - 1]) * (end - bytes[i - 1]) / (bytes[i] - bytes[i - 1])
        }
        {
            x = $1 + 0; size = x < 0 ? -x : x; p = NR - 1
            low += cut * (x - low); lower += cut * (low - lower)
            if (first < 0) {
                if (x == 0) next
                first = p
            }
            second = int((p - first) / 48000)
            if (size > loudest[second]) loudest[second] = size
            if (p < first + 48000) {
                if (size > murmur) murmur = size
                gate += x * x; gateLow += lower * lower; gateCount++
            } else if (bell < 0) {
                if (size > 4 * murmur) bell = p
            } else if (p >= bell + 72000 && p < bell + 264000) {
                run += x * x; runLow += lower * lower; runCount++
            }
        }
        END {
            silent = 0
            for (s = 0; s < second; ++s) if (loudest[s] < 0.001) silent++
            if (first < 0 || bell < 0 || runCount == 0) { print "none"; exit }
            printf "%.0f %.0f %.6f %.6f %.6f %.6f %d\n", written(first), written(bell),
                sqrt(gate / gateCount), sqrt(run / runCount),
                sqrt(gateLow / gateCount), sqrt(runLow / runCount), silent
        }' >"$work/track"
    read -r first_ms bell_ms gate_level run_level gate_low run_low silent <"$work/track" ||
        fail "no first sound, bell or run in the track: $(cat "$work/track")"
    # The gate opens after the update of tick 101, 100 ticks after the first
    # frame's. The frames' ticks may be longer than 30 ms, more so on a busy
    # machine, so the first 100 are measured: from the second sleep of the
    # frame thread, as its first pass comes before the race is set up. The
    # bell is heard with the gate's frame, give or take a tick, and a tick
    # and the device's 10 ms more behind at most; give or take too the
    # unevenness of those ticks, which on a busy machine may put the race's
    # first tick a sleep later.
    read -r gate_ms uneven_ms < <(awk 'NR > 2 && NR <= 103 {
            gap = $1 - last; if (NR == 3 || gap > most) most = gap; if (NR == 3 || gap < least) least = gap }
        NR == 2 { first = $1 } NR == 102 { gate = $1 } { last = $1 }
        END { print int((gate - first) / 1000), int((most - least) / 1000) }' "$work/ticks")
    late_ms=$((bell_ms - first_ms - gate_ms))
    echo "The bell was heard $((bell_ms - first_ms)) ms after the first frame's sound," \
        "$late_ms ms after the gate's frame, which came $gate_ms ms after the first" \
        "(ticks uneven by $uneven_ms ms)."
    [ "$late_ms" -ge $((-30 - uneven_ms)) ] && [ "$late_ms" -le $((70 + uneven_ms)) ] ||
        fail "the bell is $late_ms ms off the gate's frame"
    echo "Levels: $gate_level in the gate, $run_level in the run; under 150 Hz" \
        "$gate_low and $run_low."
    awk -v a="$gate_level" -v b="$run_level" 'BEGIN { exit !(b > 3 * a) }' ||
        fail "the crowd and the hooves do not swell as the field runs"
    awk -v a="$gate_low" -v b="$run_low" 'BEGIN { exit !(b > 10 * a) }' ||
        fail "no hooves are heard as the field runs"
    [ "$silent" -eq 0 ] || fail "$silent seconds of the race are silent"
    ;;
mute)
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw" start_program --mute
    wait_for_exit 120
    [ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
    [ ! -e "$work/sound.raw" ] || fail "the sound device was opened"
    ;;
no-sound-device)
    # A driver that does not exist; then ALSA's, asked for a card that is
    # not there, on which ALSA's library writes its own complaints.
    SDL_AUDIODRIVER=no-such-driver start_program
    wait_for_window mapped_windows_named GALLOP
    sleep 5
    [ -z "$(mapped_untitled_windows_besides "$window")" ] || fail "a message box came up"
    wait_for_exit 120
    [ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
    [ $((ended_ms - started_ms)) -ge 21000 ] || fail "the race ended after $((ended_ms - started_ms)) ms"
    [ ! -s "$work/output" ] || fail "the program printed something"
    SDL_AUDIODRIVER=alsa AUDIODEV=hw:99 start_program
    wait_for_window mapped_windows_named GALLOP
    sleep 2
    [ -z "$(mapped_untitled_windows_besides "$window")" ] || fail "ALSA: a message box came up"
    xdotool windowfocus --sync "$window" key Escape
    wait_for_exit 5
    [ "$exit_code" -eq 0 ] || fail "ALSA: exit code $exit_code"
    [ ! -s "$work/output" ] || fail "ALSA: the program printed something"
    ;;
scale-sizes)
    # The screen, Xft.dpi, GDK_SCALE and --scale (- for none), and the
    # window's client size. A scale asked for on the command line is taken
    # as it is; the desktop's is lowered until the window fits the screen.
    while read -r screen dpi gdk_scale scale expected; do
        if [ "$screen" != "${desktop:-}" ]; then
            open_desktop "$screen"
            desktop=$screen
        fi
        if [ "$dpi" = - ]; then
            xrdb -remove
        else
            echo "Xft.dpi: $dpi" | xrdb -merge
        fi
        if [ "$gdk_scale" = - ]; then unset GDK_SCALE; else export GDK_SCALE=$gdk_scale; fi
        arguments=()
        [ "$scale" = - ] || arguments=(--scale "$scale")
        row="$screen, Xft.dpi $dpi, GDK_SCALE $gdk_scale, --scale $scale"
        start_program "${arguments[@]}"
        wait_for_window gallop_window
        size=$(window_size "$window")
        [ "$size" = "$expected" ] || fail "$row: the window is $size, not $expected"
        xdotool windowfocus --sync "$window" key Escape
        wait_for_exit 10
        [ "$exit_code" -eq 0 ] || fail "$row: exit code $exit_code"
        echo "$row: $size"
    done <<'ROWS'
1920x1200 - - 1 800x600
1920x1200 - - 2 1600x1200
1920x1200 - - - 800x600
1920x1200 - 2 - 1600x1200
1920x1200 - 3 - 1600x1200
1920x1200 192 - - 1600x1200
1920x1200 144 - - 800x600
1920x1200 192 - 1 800x600
3840x2160 - - 3 2400x1800
3840x2160 - - 4 3200x2400
3840x2160 288 - - 2400x1800
3840x2160 384 - - 2400x1800
3840x2160 192 1 - 800x600
3840x2160 - two - 800x600
ROWS
    ;;
scale-race | full-screen-race)
    # The picture's part of the window: all of a window of scale 2, the
    # middle of the screen in full screen.
    open_desktop 1920x1200
    expected_picture 2 "" "$work/expected.png"
    if [ "$case_name" = scale-race ]; then
        start_program --scale 2
        wait_for_window gallop_window
        [ "$(window_size "$window")" = 1600x1200 ] || fail "the window is $(window_size "$window")"
        picture=1600x1200+0+0
    else
        start_program --scale 1
        wait_for_window gallop_window
        xdotool windowfocus --sync "$window" key F11
        wait_for_size "$window" 1920x1200 F11
        # A picture drawn at the new size: two shown since the size was seen.
        wait_for_pictures 2 "$(shown_count)"
        picture=1600x1200+160+0
    fi
    # Two screenshots, one in the wait in the gate and one in the run, each
    # with the pictures the program says it had shown around it. Nothing is
    # compared until the program has closed: the recorder's frames and the
    # comparisons of pictures this large would take the machine from the
    # program, and on a busy machine the race could end before the second.
    shoot_in_gate "$window" "$work/gate.ppm"
    gate_shown="$before $after"
    gate_ms=$((shot_ms - started_ms))
    sleep 2
    shoot_counted "$window" "$work/running.ppm"
    running_shown="$before $after"
    # The race's pace does not depend on the size of its pixels: it closes
    # itself after its 700 ticks of at least 30 ms, as at scale 1.
    wait_for_exit 300
    [ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
    runtime_ms=$((ended_ms - started_ms))
    [ "$runtime_ms" -ge 21000 ] || fail "the race ended after only $runtime_ms ms"
    echo "At scale 2 the race ran $runtime_ms ms: $((runtime_ms * 1000 / 701)) µs per tick."
    # The gate's screenshot equals the recorder's frame 50 in 2x2 blocks (or
    # the frame of a picture the program says it had shown by then).
    # shellcheck disable=SC2086
    shot_difference "$work/gate.ppm" $gate_shown "$work/expected.png" "$picture"
    [ "$difference" = 0 ] || fail "the window differs from the recorded frame's 2x2 blocks in" \
        "$difference pixels (the screenshot was done $gate_ms ms after the start)"
    # The run's screenshot is whole 2x2 blocks, and those blocks are one of
    # the recorder's frames that the program may have had on the screen then.
    convert "$work/running.ppm" -crop "$picture" +repage "$work/running.ppm"
    in_whole_blocks "$work/running.ppm" || fail "the window in the run is not made of 2x2 blocks"
    read -r before after <<<"$running_shown"
    match_recorded_frame
    [ -n "$matched" ] || fail "the window in the run is none of the recorder's frames of the" \
        "pictures shown around it ($shown_range) in 2x2 blocks"
    echo "The window in the run showed $(basename "$matched") in 2x2 blocks."
    ;;
full-screen)
    # The screen, the key that toggles full screen, the window's scale (the
    # program scales a window of scale 1 in full screen, the X server one of
    # a larger scale), and the block size in full screen. Blocks of 3 are
    # played on a 2560x1920 screen, with black around them as on a 4K screen
    # (whose window sizes scale-sizes checks) and half its pixels, which the
    # program, the X server and the comparisons would each push through
    # every frame. ThreadSanitizer, which looks for races between the
    # threads, not in pixels, plays both scales and both keys on a 1920x1200
    # screen. AddressSanitizer keeps the blocks of 3 that the program writes
    # itself and the X server's scaling, with one key each: the program's
    # blocks of 2 in full screen are full-screen-race's, and three 4K-sized
    # rows of an instrumented build ran past this case's time on a busy
    # machine.
    case ${GALLOP_TEST_SANITIZER:-} in
    thread) rows="1920x1200:F11:1:2 1920x1200:alt+Return:2:2" ;;
    *address*) rows="1920x1200:alt+Return:2:2 2560x1920:F11:1:3" ;;
    *) rows="1920x1200:F11:1:2 2560x1920:alt+Return:2:3 2560x1920:F11:1:3" ;;
    esac
    for row in $rows; do
        IFS=: read -r screen key scale size <<<"$row"
        open_desktop "$screen"
        # The window, now the whole screen: one of the recorder's frames in
        # blocks of the largest whole size that fits, in the middle, and
        # black around it. The frame is one of those the program notes it
        # has shown around the screenshot: a slow program (one built with
        # ThreadSanitizer) may take a second or two to show full screen, past
        # the wait in the gate. The change of size may not have been painted
        # at the first look.
        start_program --scale "$scale"
        wait_for_window gallop_window
        xdotool windowfocus --sync "$window" key "$key"
        wait_for_size "$window" "$screen" "$screen, $key"
        IFS=x read -r width height <<<"$screen"
        picture=$((800 * size))x$((600 * size))+$(((width - 800 * size) / 2))+$(((height - 600 * size) / 2))
        # Two screenshots once the program has shown two pictures at the new
        # size, kept to be looked at once the program has closed: the race
        # ends by itself after 700 ticks, and the keys below must come
        # before, however slowly a busy machine compares 4K pictures.
        wait_for_pictures 2 "$(shown_count)"
        shoot_counted "$window" "$work/full-1.ppm"
        shots="$before $after"
        shoot_counted "$window" "$work/full-2.ppm"
        shots+=" $before $after"
        # The same key brings the window back to its own size; Escape
        # closes it in full screen too. Each key comes once the window
        # manager's word on the last change has reached the program, as a
        # person's would: SDL follows the window's state as the window
        # manager reports it, and a report still on its way would undo a key
        # pressed at once.
        xdotool key "$key"
        wait_for_size "$window" "$((800 * scale))x$((600 * scale))" "$screen, $key again"
        sleep 1
        xdotool key "$key"
        wait_for_size "$window" "$screen" "$screen, $key a third time"
        xdotool key Escape
        wait_for_exit 10
        [ "$exit_code" -eq 0 ] || fail "$screen: exit code $exit_code"
        # Either screenshot is the picture in whole blocks, in the middle, on
        # black, and those blocks are one of the recorder's frames that the
        # program may have had on the screen then.
        matched=
        shown_range="no picture: neither is whole blocks on black"
        for k in 1 2; do
            read -r before after <<<"$(cut -d' ' -f$((2 * k - 1))-$((2 * k)) <<<"$shots")"
            if blocks_on_black "$work/full-$k.ppm" "$picture"; then
                match_recorded_frame
                [ -z "$matched" ] || break
            fi
        done
        [ -n "$matched" ] || fail "$screen: neither screenshot in full screen is the picture in" \
            "$size x $size blocks in the middle, on black, of one of the recorder's frames of the" \
            "pictures shown around it ($shown_range)"
        echo "$screen: from scale $scale to full screen in $size x $size blocks" \
            "($(basename "$matched")), then back, then closed by Escape."
    done
    ;;
no-display)
    # A display name that is a socket path which does not exist.
    DISPLAY="$work/no-display:0" start_program
    wait_for_exit 30
    [ "$exit_code" -eq 1 ] || fail "exit code $exit_code"
    grep -q "^gallop: cannot open a window: " "$work/output" || fail "no message"
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "PASS: $case_name"
