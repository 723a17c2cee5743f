# Sourced by the Wine scripts, with $scratch set: finds gallop.exe's windows
# on the display, gives them the keyboard, and compares a picture of one with
# a frame of the recorder.

# Times in milliseconds.
now() {
    date +%s%3N
}
elapsed_since() {
    echo $(($(now) - $1))
}

# find_window TITLE SECONDS: the first of gallop.exe's windows with this title.
find_window() {
    local title=$1 limit=$2 window
    for _ in $(seq $((limit * 10))); do
        for window in $(xdotool search --classname 'gallop.exe' 2>/dev/null); do
            if [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$title" ]; then
                echo "$window"
                return
            fi
        done
        sleep 0.1
    done
}

# focus WINDOW: gives it the keyboard. A window just found may not be mapped
# yet, and X refuses to focus it until it is.
focus() {
    for _ in $(seq 50); do
        xdotool windowfocus --sync "$1" 2>/dev/null && return
        sleep 0.1
    done
    echo "  could not focus window $1"
}

# shows_frame WINDOW FRAME: within 2.5 s of $started, a picture of the window
# equals the PNG FRAME; $differing says how many pixels differ.
shows_frame() {
    differing=unknown
    while [ "$(elapsed_since "$started")" -lt 2500 ]; do
        sleep 0.3
        import -window "$1" "$scratch/shot.png" 2>/dev/null || continue
        differing=$(compare -metric AE "$scratch/shot.png" "$2" null: 2>&1 || true)
        [ "$differing" = 0 ] && return
    done
    return 1
}
