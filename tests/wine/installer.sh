#!/usr/bin/env bash
# installer.sh NAME BUILD_DIR LINUX_RUN_DIR WINE...
#
# The Windows installer of a build (BUILD_DIR/gallop-setup-*.exe) under Wine,
# in a fresh Wine prefix of its own, as a user would meet it:
#  - installed silently (/S), it puts the zip's files, byte for byte, and its
#    uninstaller into %LOCALAPPDATA%\Programs\gallop, and nothing for all
#    users: a Start-menu shortcut to gallop.exe whose working folder is the
#    install folder, and the entry of the list of installed apps under HKCU;
#  - started from that shortcut, the program shows the recorder's frame 50
#    (LINUX_RUN_DIR/gallop-record on the installed folder) during the gate
#    wait, and Escape closes it;
#  - installing again over it works and keeps the user's own files;
#  - installing over an older version removes the files only that version
#    shipped (its own uninstaller runs first);
#  - the silent uninstaller keeps the user's own files and their folders and
#    removes everything else; with none, it leaves nothing: no folder, no
#    shortcut, no registry entry, and it closes a race that is running.
# WINE runs the installer's kind of program (wine, or wine64 with WINELOADER
# and WINEARCH set). Uses $DISPLAY, or a virtual display of its own.
# Prints an ok or FAIL line per check and, last, "NAME: N passed, M failed".
set -euo pipefail
if [ $# -lt 4 ]; then
    echo "usage: $0 NAME BUILD_DIR LINUX_RUN_DIR WINE..." >&2
    exit 2
fi
name=$1
build_dir=$(cd "$2" && pwd)
linux_dir=$3
shift 3
wine=("$@")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

scratch=$(mktemp -d)
xvfb_pid=
cleanup() {
    wineserver -k 2>/dev/null || true
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT
expect_prefix="$name: "
source "$source_dir/tests/expect.sh"
source "$source_dir/tools/virtual_display.sh"
source "$source_dir/tests/wine/window_checks.sh"
if [ -z "${DISPLAY:-}" ]; then
    start_virtual_display "$scratch" || {
        echo "Xvfb did not start: $(cat "$scratch/xvfb.log")" >&2
        exit 1
    }
fi

installer=$(find "$build_dir" -maxdepth 1 -name 'gallop-setup-*.exe' | head -n 1)
zip=$(find "$build_dir" -maxdepth 1 -name 'gallop-win*.zip' | head -n 1)
if [ -z "$installer" ] || [ -z "$zip" ]; then
    expect "$build_dir holds the installer and the zip" false
    echo "$name: $passes passed, $failures failed"
    exit 1
fi
case $installer in
*-x64.exe) nsis_target=amd64-unicode ;;
*) nsis_target=x86-unicode ;;
esac
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
publisher=$(sed -n 's/^Copyright ([cC]) [0-9]* //p' "$source_dir/LICENSE")
mkdir -p "$scratch/zip"
(cd "$scratch/zip" && cmake -E tar xf "$zip")

# A fresh prefix, and one Wine server that stays for the whole script: a run
# that started it would hand it its output, and a caller reading that would
# wait for the server to end.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX=$scratch/prefix
mkdir -p "$WINEPREFIX"
wineserver -p >/dev/null 2>&1
"${wine[@]}" wineboot.exe -i >/dev/null 2>&1 || true

# win COMMAND...: a Windows command's output, without its CRs.
win() {
    "${wine[@]}" "$@" </dev/null 2>/dev/null | tr -d '\r'
}
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\gallop'
# value NAME: that value of the uninstall entry.
value() {
    win reg.exe query "$key" /v "$1" | sed -n "s/^    $1    REG_[A-Z_]*    //p"
}
registered() {
    "${wine[@]}" reg.exe query "$key" >/dev/null 2>&1
}
unregistered() {
    ! registered
}

local_app_data=$(win cmd.exe /c 'echo %LOCALAPPDATA%')
win_dir="$local_app_data\\Programs\\gallop"
dir=$(win winepath.exe -u "$win_dir")
programs_win="$(win cmd.exe /c 'echo %APPDATA%')\\Microsoft\\Windows\\Start Menu\\Programs"
shortcut_win="$programs_win\\Gallop.lnk"
shortcut=$(win winepath.exe -u "$shortcut_win")

# install_silently [INSTALLER]: runs it with /S and sets rc.
install_silently() {
    rc=0
    "${wine[@]}" "${1:-$installer}" /S >/dev/null 2>&1 || rc=$?
}
# uninstall_silently: the uninstaller, as the entry's QuietUninstallString
# names it. It copies itself away to let the folder go and returns at once;
# its copy has finished when the entry is gone.
uninstall_silently() {
    "${wine[@]}" "$win_dir\\uninstall.exe" /S >/dev/null 2>&1 || true
    for _ in $(seq 120); do
        registered || return 0
        sleep 0.25
    done
}
# installed_files [USER_FILE...]: the install folder holds the zip's files
# byte for byte, the uninstaller and these user files, and nothing else.
installed_files() {
    local expected actual file
    expected=$( (cd "$scratch/zip/gallop" && find . -type f) | sed 's|^\./||'
        echo uninstall.exe
        [ $# = 0 ] || printf '%s\n' "$@")
    actual=$( (cd "$dir" && find . -type f) | sed 's|^\./||')
    [ "$(sort <<<"$expected")" = "$(sort <<<"$actual")" ] || return 1
    while read -r file; do
        cmp -s "$scratch/zip/gallop/$file" "$dir/$file" || return 1
    done < <(cd "$scratch/zip/gallop" && find . -type f)
}
# left_only FILE...: the install folder holds these files alone.
left_only() {
    [ "$( (cd "$dir" && find . -type f) | sed 's|^\./||' | sort)" = "$(printf '%s\n' "$@" | sort)" ]
}
# The shortcut's target and working folder, read from the .lnk's bytes: the
# target's path in its link information, then the strings that follow it.
shortcut_paths() {
    python3 - "$shortcut" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
flags = struct.unpack_from("<I", data, 0x14)[0]
at = 0x4C
if flags & 0x01:
    at += 2 + struct.unpack_from("<H", data, at)[0]
target = ""
if flags & 0x02:
    base = struct.unpack_from("<I", data, at + 16)[0]
    target = data[at + base:data.index(b"\0", at + base)].decode("latin-1")
    at += struct.unpack_from("<I", data, at)[0]
strings = {}
for bit in (0x04, 0x08, 0x10, 0x20, 0x40):
    if flags & bit:
        count = struct.unpack_from("<H", data, at)[0]
        size = count * (2 if flags & 0x80 else 1)
        strings[bit] = data[at + 2:at + 2 + size].decode("utf-16-le" if flags & 0x80 else "latin-1")
        at += 2 + size
print(target + "|" + strings.get(0x10, "").rstrip("\0"))
PY
}
# The entry's values, each as the list of installed apps shows it.
entry_values=(
    "DisplayName|Gallop"
    "DisplayVersion|$version"
    "Publisher|$publisher"
    "DisplayIcon|$win_dir\\gallop.exe,0"
    "InstallLocation|$win_dir"
    "UninstallString|\"$win_dir\\uninstall.exe\""
    "QuietUninstallString|\"$win_dir\\uninstall.exe\" /S"
    "NoModify|0x1"
    "NoRepair|0x1"
)

# ---- A silent install into a fresh prefix ---------------------------------
install_silently
expect "the silent install exits with 0 (it gave $rc)" [ "$rc" = 0 ]
expect "it installs into %LOCALAPPDATA%\\Programs\\gallop the zip's files and the uninstaller" \
    installed_files
for entry in "${entry_values[@]}"; do
    got=$(value "${entry%%|*}")
    expect "the entry's ${entry%%|*} is ${entry#*|} (it is $got)" [ "$got" = "${entry#*|}" ]
done
# Its estimated size is the installed files' in KiB, each rounded up.
size=$(($(value EstimatedSize)))
files_kib=$(find "$dir" -type f ! -name uninstall.exe -printf '%s\n' |
    awk '{ kib += int(($1 + 1023) / 1024) } END { print kib }')
expect "the entry's EstimatedSize is the files' size ($size KiB for $files_kib KiB)" \
    [ "$size" = "$files_kib" ]
nothing_for_all_users() {
    ! "${wine[@]}" reg.exe query "HKLM${key#HKCU}" >/dev/null 2>&1
}
expect "nothing is registered for all users" nothing_for_all_users
paths=$(shortcut_paths 2>/dev/null) || true
expect "the Start-menu shortcut starts gallop.exe in the install folder ($paths)" \
    [ "$paths" = "$win_dir\\gallop.exe|$win_dir" ]

# ---- Started from the shortcut, it draws the race ---------------------------
record=$linux_dir/gallop-record
"${wine[@]}" start "$shortcut_win" >/dev/null 2>&1 || true
window=$(find_window GALLOP 60)
started=$(now)
expect "the shortcut opens a window titled GALLOP" [ -n "$window" ]
if [ -n "$window" ] && [ -x "$record" ]; then
    "$record" --dir "$dir" --ticks 50 --frames "$scratch/frames" --at 50 >/dev/null
    shows_frame "$window" "$scratch/frames/frame-0050.png" || true
    expect "the wait in the gate equals the recorder's frame 50 ($differing pixels differ)" \
        [ "$differing" = 0 ]
elif [ -n "$window" ]; then
    echo "skipped: no recorder at $record to compare the picture with"
fi
if [ -n "$window" ]; then
    focus "$window"
    xdotool key Escape
fi
# The program has ended, and its file is free, when its windows are gone.
closed() {
    for _ in $(seq 100); do
        [ -z "$(xdotool search --classname 'gallop.exe' 2>/dev/null)" ] && return
        sleep 0.1
    done
    return 1
}
expect "Escape closes it" closed

# ---- Installing again over it, with the user's own files in it --------------
echo "my notes" >"$dir/notes.txt"
echo "my field" >"$dir/deta/my-rivals.txt"
install_silently
expect "installing again exits with 0 (it gave $rc)" [ "$rc" = 0 ]
expect "installing again leaves the zip's files, the uninstaller and the user's own" \
    installed_files notes.txt deta/my-rivals.txt
expect "installing again keeps the entry" [ "$(value InstallLocation)" = "$win_dir" ]
expect "installing again keeps the shortcut" [ -f "$shortcut" ]

# ---- Uninstalling keeps the user's files and their folders -------------------
uninstall_silently
expect "the uninstaller keeps the user's own files and their folders, and nothing else" \
    left_only notes.txt deta/my-rivals.txt
expect "the uninstaller removes the shortcut" [ ! -e "$shortcut" ]
expect "the uninstaller removes the entry" unregistered
rm -rf "$dir"

# ---- Over an older version, the files only it shipped go -------------------
# An older version stands in: one file the current version does not ship, and
# its uninstaller, which knows that file.
uninstall_key=${key#HKCU\\}
cat >"$scratch/older.nsi" <<NSI
Unicode true
Target $nsis_target
RequestExecutionLevel user
OutFile "$scratch/older.exe"
InstallDir "\$LOCALAPPDATA\\Programs\\gallop"
Section
    SetOutPath "\$INSTDIR\\image"
    FileOpen \$0 "\$INSTDIR\\image\\retired.bmp" w
    FileClose \$0
    SetOutPath "\$INSTDIR"
    WriteUninstaller "\$INSTDIR\\uninstall.exe"
    WriteRegStr HKCU "$uninstall_key" "InstallLocation" "\$INSTDIR"
SectionEnd
Section "Uninstall"
    Delete "\$INSTDIR\\image\\retired.bmp"
    RMDir "\$INSTDIR\\image"
    Delete "\$INSTDIR\\uninstall.exe"
    RMDir "\$INSTDIR"
    DeleteRegKey HKCU "$uninstall_key"
SectionEnd
NSI
makensis -V1 "$scratch/older.nsi" >/dev/null
install_silently "$scratch/older.exe"
expect "the older version installs (it gave $rc)" [ "$rc" = 0 -a -f "$dir/image/retired.bmp" ]
install_silently
expect "installing over the older version exits with 0 (it gave $rc)" [ "$rc" = 0 ]
expect "installing over the older version leaves only the current version's files" installed_files

# ---- Uninstalling leaves nothing, even while the race runs -------------------
# Windows keeps a running program's file and its working folder, so the
# uninstaller first closes the race.
"${wine[@]}" start "$shortcut_win" >/dev/null 2>&1 || true
window=$(find_window GALLOP 60)
expect "the shortcut starts the race again" [ -n "$window" ]
uninstall_silently
expect "the uninstaller closes the running race" closed
expect "the uninstaller leaves no install folder" [ ! -e "$dir" ]
expect "the uninstaller leaves no shortcut" [ ! -e "$shortcut" ]
expect "the uninstaller leaves no entry" unregistered

echo "$name: $passes passed, $failures failed"
