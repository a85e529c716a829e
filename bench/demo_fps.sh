#!/usr/bin/env bash
# Frames per second of both demos, headless, with the virtual vertical blank (unpaced) on the
# machine's GL (llvmpipe without a GPU), and the host layer's share of the frame time: the
# main thread's time outside the demo's own code (platform calls, GL driver, C library and
# waits) over the wall time, from perf samples of the main thread.
#   bench/demo_fps.sh [BUILD_DIR] [FRAMES]
set -euo pipefail
build="${1:-$(dirname "$0")/../build}"
frames="${2:-600}"
bin="$build/bin"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The ball game is started, so that balls, ripples and particles are drawn.
printf '70 press cross\n76 release cross\n200 press circle\n204 release circle\n' > "$work/cinder.txt"
: > "$work/kweb_mail_dialog.txt"
export KIV_ROOT="$build/root" KIV_DISPLAY=headless KIV_VBLANK=virtual KIV_CLOCK=virtual \
       KIV_FRAMES="$frames"
rate=4000

printf '%-18s %8s %8s %10s %12s\n' demo frames fps ms/frame host-share
for demo in cinder kweb_mail_dialog; do
    export KIV_INPUT="$work/$demo.txt"
    start=$(date +%s%N)
    "$bin/$demo" > /dev/null
    end=$(date +%s%N)
    seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')
    share="n/a"
    if command -v perf > /dev/null; then
        pstart=$(date +%s%N)
        if perf record -q -o "$work/$demo.data" -F "$rate" -- "$bin/$demo" > /dev/null 2>&1; then
            pend=$(date +%s%N)
            # Samples of the main thread (its tid is the pid) in the demo's own functions,
            # as the demo's CPU time; everything else of the frame is the host's.
            share=$(perf script -i "$work/$demo.data" -F pid,tid,ip,sym,dso 2> /dev/null |
                awk -v prog="/$demo)" -v rate="$rate" -v wall="$(( (pend - pstart) / 1000 ))" '
                    { split($1, id, "/"); if (id[1] != id[2]) next
                      dso = $NF; sym = $3
                      if (substr(dso, length(dso) - length(prog) + 1) == prog &&
                          sym !~ /^(kiv|XXH|std::|operator|_)/) ++own }
                    END { printf "%.1f%%", 100 * (1 - (own / rate) / (wall / 1e6)) }')
        fi
    fi
    awk -v d="$demo" -v f="$frames" -v s="$seconds" -v h="$share" \
        'BEGIN { printf "%-18s %8d %8.1f %10.2f %12s\n", d, f, f / s, 1000 * s / f, h }'
done
