#!/usr/bin/env bash
# The recorder's video clips of the shipped race, decoded by ffprobe and
# ffmpeg. Each format is encoded once, and every aim is checked on that file:
#  - race.mp4 holds H.264 in yuv420p with its index (moov) before the media
#    (mdat), race.webm holds AV1 in yuv420p;
#  - 700 frames of 800 x 600, each lasting 30 ms;
#  - the sound: AAC-LC in race.mp4, Opus in race.webm, 48 kHz stereo, as
#    long as the picture (within 50 ms); the bell starts within a frame
#    (30 ms) of the gate's opening at 3.0 s, when the 1 ms envelope in the
#    band of its second partial first rises 20 dB above the murmur's loudest;
#    integrated loudness -16 LUFS (within 1 LU) and true peak at most
#    -1 dBTP, as FFmpeg's ebur128 filter measures them; the hoofbeats' band
#    is 20 dB louder while the field runs than before the off and than once
#    every runner has stopped (from the trace);
#  - two clips of the same race carry the same sound, sample for sample;
#  - the commentary as a subtitle track, mov_text in race.mp4 and WebVTT in
#    race.webm, with the same lines as the captions file of the same run,
#    in English in race.mp4 and Japanese in race.webm (--lang), the track
#    tagged so (eng, jpn);
#  - at most 3 MB;
#  - frames across the whole race (the gate, its opening, the field bunched
#    and strung out, the camera on the leader, the last frame) at 38 dB of
#    luma PSNR or more against the recorder's own PNG of the same tick;
#  - the race and its frames are the same with a clip as without;
#  - standard error stays empty when it is not a terminal, and shows the
#    frames encoded on one rewritten line when it is;
#  - a path that cannot be written and a name that is not .mp4 or .webm
#    give a message and exit code 1, and leave no file; nor does a run
#    ended by a signal.
#
#   video_test.sh GALLOP_RECORD RUN_DIR
set -uo pipefail

recorder=$(realpath "$1")
run_dir=$(realpath "$2")
source "$(dirname "$(realpath "$0")")/../expect.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

max_bytes=3000000
min_psnr=38
ticks=(1 60 101 102 115 150 200 260 330 400 470 540 610 680 700)
at=$(IFS=,; echo "${ticks[*]}")

"$recorder" --dir "$run_dir" --hashes "$work/plain.hashes" --frames "$work/frames" --at "$at"
# The PNGs in a numbered sequence, for ffmpeg's image reader.
mkdir "$work/sequence"
for i in "${!ticks[@]}"; do
    printf -v png "frame-%04d.png" "${ticks[$i]}"
    ln -s "$work/frames/$png" "$work/sequence/$(printf %02d "$i").png"
done
selection=
for tick in "${ticks[@]}"; do
    selection+="${selection:++}eq(n,$((tick - 1)))"
done

# stream_is CLIP CODEC: the one video stream is CODEC, yuv420p, 800 x 600.
stream_is() {
    local got
    got=$(ffprobe -v error -select_streams v -show_entries \
        stream=codec_type,codec_name,pix_fmt,width,height -of csv=p=0 "$1")
    [ "$got" = "video,$2,800,600,yuv420p" ] || [ "$got" = "$2,video,800,600,yuv420p" ] ||
        { echo "  stream: $got" >&2; return 1; }
}

# frames_last_30ms CLIP: 700 frames decoded; 700 packets, in time order the
# first at 0 and each 30 ms after the one before and lasting 30 ms.
frames_last_30ms() {
    local decoded
    decoded=$(ffprobe -v error -count_frames -select_streams v:0 \
        -show_entries stream=nb_read_frames -of csv=p=0 "$1")
    [ "$decoded" = 700 ] || { echo "  $decoded frames decoded" >&2; return 1; }
    ffprobe -v error -select_streams v:0 -show_entries packet=pts_time,duration_time \
        -of csv=p=0 "$1" | sort -t, -k1,1g >"$work/times" || return 1
    awk -F, '
        { if ($1 - 0.03 * (NR - 1) > 0.0005 || 0.03 * (NR - 1) - $1 > 0.0005 ||
              $2 != "0.030000") { print "  packet " NR ": " $0 > "/dev/stderr"; bad = 1 } }
        END { if (NR != 700) { print "  " NR " packets" > "/dev/stderr"; bad = 1 }; exit bad }
    ' "$work/times"
}

at_most_3mb() {
    local size
    size=$(stat -c %s "$1")
    echo "  $(basename "$1"): $size bytes"
    [ "$size" -le "$max_bytes" ]
}

# psnr_at_least CLIP: the sampled frames of the clip against the PNGs, luma
# PSNR of each at least min_psnr.
psnr_at_least() {
    rm -f "$work/psnr.log"
    ffmpeg -v error -nostdin -i "$1" -framerate 1 -i "$work/sequence/%02d.png" -filter_complex \
        "[0:v]select='$selection',settb=1,setpts=N[clip];[1:v]format=yuv420p,settb=1,setpts=N[png];[clip][png]psnr=stats_file=$work/psnr.log" \
        -f null - || return 1
    awk -v ticks="${ticks[*]}" -v min="$min_psnr" '
        BEGIN { split(ticks, tick, " ") }
        { for (i = 1; i <= NF; ++i) if ($i ~ /^psnr_y:/) { y = substr($i, 8) }
          printf "  tick %d: %s dB\n", tick[NR], y
          if (y != "inf" && y + 0 < min) bad = 1 }
        END { if (NR != length(tick)) { print "  " NR " frames compared"; bad = 1 }; exit bad }
    ' "$work/psnr.log"
}

# sound_is CLIP "CODEC,PROFILE": the one audio stream, 48 kHz stereo.
sound_is() {
    local got
    got=$(ffprobe -v error -select_streams a -show_entries stream=codec_name,profile,sample_rate,channels \
        -of csv=p=0 "$1")
    echo "  audio: $got"
    [ "$got" = "$2,48000,2" ]
}

# sound_lasts_as_the_picture CLIP: the decoded sound lasts 700 x 30 ms,
# within 50 ms.
sound_lasts_as_the_picture() {
    local bytes
    bytes=$(ffmpeg -v error -nostdin -i "$1" -map 0:a -ac 1 -f s16le - | wc -c)
    awk -v samples=$((bytes / 2)) 'BEGIN {
        seconds = samples / 48000; printf "  %.4f s of sound\n", seconds
        exit !(seconds >= 21 - 0.05 && seconds <= 21 + 0.05) }'
}

# bell_at_the_gate CLIP: 1 ms windows of the sound from 2.0 s, in the band
# of the bell's second partial; the first that rises 20 dB above the
# loudest of 2.0 to 2.9 s lies within 30 ms of 3.0 s.
bell_at_the_gate() {
    rm -f "$work/envelope"
    ffmpeg -v error -nostdin -i "$1" -map 0:a -af "atrim=start_sample=96000:end_sample=192000,bandpass=f=3643:width_type=q:w=4,asetnsamples=n=48:p=0,astats=metadata=1:reset=1,ametadata=print:key=lavfi.astats.Overall.RMS_level:file=$work/envelope" \
        -f null - || return 1
    awk -F= '/RMS_level/ { level[++n] = $2 + 0 }
        END {
            quiet = -1000
            for (i = 1; i <= 900; ++i) if (level[i] > quiet) quiet = level[i]
            onset = -1
            for (i = 901; i <= n; ++i) if (level[i] > quiet + 20) { onset = 2 + (i - 1) / 1000; break }
            printf "  the murmur at most %.1f dB, the bell from %.3f s\n", quiet, onset
            exit !(onset >= 2.97 && onset <= 3.03)
        }' "$work/envelope"
}

# loud_enough CLIP: integrated loudness -16 LUFS within 1 LU, true peak at
# most -1 dBTP.
loud_enough() {
    ffmpeg -nostdin -hide_banner -nostats -i "$1" -map 0:a -af ebur128=peak=true -f null - 2>&1 |
        awk '$1 == "I:" { loudness = $2 } $1 == "Peak:" { peak = $2 }
            END { printf "  %s LUFS, true peak %s dBTP\n", loudness, peak
                  exit !(loudness != "" && loudness >= -17 && loudness <= -15 && peak != "" && peak <= -1) }'
}

# hoof_band CLIP FROM TO: the RMS level in dB of the band of the hooves'
# thud, around 98 Hz, from FROM to TO seconds.
hoof_band() {
    ffmpeg -nostdin -hide_banner -nostats -i "$1" -map 0:a \
        -af "atrim=start=$2:end=$3,bandpass=f=98:width_type=q:w=2,bandpass=f=98:width_type=q:w=2,astats=measure_perchannel=none" \
        -f null - 2>&1 | awk '/RMS level dB:/ { print $NF }'
}

# hooves_while_running CLIP TRACE: the sound of tick k starts at
# (k - 1) x 30 ms, as its picture. The hooves' band, running (tick 150 to 50
# ticks before every runner has stopped), is 20 dB louder than before the
# off (ticks 1 to 90) and than from 30 ticks after the stop to the end.
hooves_while_running() {
    local stop before running after
    stop=$(awk '/"speed":(-|[1-9]|0\.[0-9]*[1-9])/ { last = NR - 1 } END { print last + 1 }' "$2")
    before=$(hoof_band "$1" 0 2.7)
    running=$(hoof_band "$1" 4.47 "$(awk -v t="$stop" 'BEGIN { print (t - 51) * 0.03 }')")
    after=$(hoof_band "$1" "$(awk -v t="$stop" 'BEGIN { print (t + 29) * 0.03 }')" 21)
    echo "  every runner stopped from tick $stop; hooves' band: before the off $before dB, running $running dB, after $after dB"
    awk -v b="$before" -v r="$running" -v a="$after" \
        'BEGIN { exit !(b != "" && r != "" && a != "" && r >= b + 20 && r >= a + 20) }'
}

# captions_in_the_clip CLIP CODEC TAG: the one subtitle stream is CODEC,
# tagged with language TAG, and its lines are those of the captions file
# CLIP.vtt, in order.
captions_in_the_clip() {
    local got
    got=$(ffprobe -v error -select_streams s -show_entries stream=codec_name:stream_tags=language \
        -of csv=p=0 "$1")
    echo "  subtitles: $got"
    [ "$got" = "$2,$3" ] || return 1
    ffmpeg -v error -nostdin -i "$1" -map 0:s -f webvtt - |
        grep -v -e '-->' -e '^WEBVTT' -e '^$' >"$work/cues.clip" || return 1
    grep -v -e '-->' -e '^WEBVTT' -e '^$' "$1.vtt" >"$work/cues.file"
    echo "  $(wc -l <"$work/cues.clip") lines of captions"
    [ -s "$work/cues.clip" ] && cmp "$work/cues.clip" "$work/cues.file"
}

index_first() {
    local boxes
    boxes=$(ffprobe -v trace "$1" 2>&1 | grep -o "type:'[a-z]*' parent:'root'" | cut -d"'" -f2 |
        tr '\n' ' ')
    echo "  top-level boxes: $boxes"
    [[ $boxes =~ moov.*mdat ]]
}

for clip in race.mp4 race.webm; do
    codec=h264
    sound=aac,LC
    subtitles=mov_text
    lang=en
    tag=eng
    if [ "$clip" = race.webm ]; then
        codec=av1
        sound=opus,unknown
        subtitles=webvtt
        lang=ja
        tag=jpn
    fi
    expect_prefix="$clip: "
    expect "the recorder writes it, with nothing on standard error" \
        bash -c '"$1" --dir "$2" --video "$3" --hashes "$3.hashes" --trace "$3.trace" \
                --captions "$3.vtt" --lang "$4" 2>"$3.err" &&
            ! [ -s "$3.err" ]' \
        _ "$recorder" "$run_dir" "$work/$clip" "$lang"
    expect "no temporary file is left" test -z "$(find "$work" -maxdepth 1 -name '*.part')"
    expect "the race is drawn as without it" cmp -s "$work/plain.hashes" "$work/$clip.hashes"
    expect "$codec in yuv420p, 800 x 600" stream_is "$work/$clip" "$codec"
    expect "700 frames of 30 ms" frames_last_30ms "$work/$clip"
    expect "at most $max_bytes bytes" at_most_3mb "$work/$clip"
    expect "luma PSNR of ${#ticks[@]} frames at least $min_psnr dB" psnr_at_least "$work/$clip"
    expect "sound: $sound, 48 kHz stereo" sound_is "$work/$clip" "$sound"
    expect "the sound lasts as the picture" sound_lasts_as_the_picture "$work/$clip"
    expect "the bell rings as the gate opens" bell_at_the_gate "$work/$clip"
    expect "-16 LUFS, true peak at most -1 dBTP" loud_enough "$work/$clip"
    expect "hoofbeats while the field runs, none before or after" \
        hooves_while_running "$work/$clip" "$work/$clip.trace"
    expect "the commentary as $subtitles subtitles, tagged $tag" \
        captions_in_the_clip "$work/$clip" "$subtitles" "$tag"
done
expect_prefix="race.mp4: "
expect "the index comes before the media" index_first "$work/race.mp4"
# FFmpeg's AAC encoder gives the same stream for the same sound: two short
# clips decode to the same samples.
same_sound_twice() {
    local sums=
    for run in 1 2; do
        "$recorder" --dir "$run_dir" --ticks 120 --video "$work/again-$run.mp4" || return 1
        sums+=$(ffmpeg -v error -nostdin -i "$work/again-$run.mp4" -map 0:a -f md5 -)" "
    done
    echo "  $sums"
    [ "${sums%% *}" = "$(echo "$sums" | cut -d' ' -f2)" ]
}
expect "the same race twice gives the same sound" same_sound_twice
expect_prefix=

# On a terminal, the frames encoded, on one line rewritten with \r.
if command -v script >/dev/null; then
    expect "a terminal sees the frames encoded on one rewritten line" bash -c '
        script -qec "\"$1\" --dir \"$2\" --ticks 20 --video \"$3\"" /dev/null >"$4" &&
            grep -q $'"'"'\rgallop-record: frame 20 of 20 encoded'"'"' "$4" &&
            [ "$(tr -cd "\n" <"$4" | wc -c)" -eq 1 ]' \
        _ "$recorder" "$run_dir" "$work/short.mp4" "$work/terminal.txt"
fi

# Errors: exit 1, a message naming the clip, and no file left behind.
mkdir -p "$work/errors/folder.mp4"
for name in missing/race.mp4 folder.mp4 race.avi race; do
    expect "--video errors/$name: exit 1, a message, no file left" bash -c '
        "$1" --dir "$2" --ticks 5 --video "$3/$4" 2>"$3.err"
        [ $? -eq 1 ] && grep -q "^gallop-record: cannot write the video .*$4" "$3.err" &&
            [ "$(find "$3" -mindepth 1 | tr "\n" " ")" = "$3/folder.mp4 " ] &&
            [ -z "$(ls -A "$3/folder.mp4")" ]' \
        _ "$recorder" "$run_dir" "$work/errors" "$name"
done
cat "$work/errors.err"

# Ended by a signal while it writes, the recorder removes the clip it began.
mkdir "$work/cut"
expect "a run ended by SIGTERM leaves no file" bash -c '
    "$1" --dir "$2" --video "$3/cut.mp4" &
    recorder=$!
    for _ in $(seq 300); do
        [ -n "$(ls -A "$3")" ] && break
        sleep 0.1
    done
    sleep 0.5
    kill -TERM "$recorder"
    wait "$recorder"
    status=$?
    [ "$status" -eq 143 ] && [ -z "$(ls -A "$3")" ]' _ "$recorder" "$run_dir" "$work/cut"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
