#!/bin/sh
# Records 180 frames of the real program in a real window under Xvfb, then replays the file
# headless: it names the seed and the clock's start, and its waits run exactly the frames the
# window drew. The recorded frames are paced to the clock: 180 frames of 1/60 s take 3 s or more
# of wall time, also without vsync.
# Usage: windowed_record_test.sh PROGRAM ASSETS WORK_DIR
set -eu
program=$1 assets=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
# Sanitizer builds preload DEPOT_PRELOAD into the windowed program: it keeps the OpenGL driver
# loaded to the end, so that the leak check at exit sees the driver's blocks still held by it.
window_env=${DEPOT_PRELOAD:+LD_PRELOAD=$DEPOT_PRELOAD}
started=$(date +%s%N)
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" env $window_env \
  "$program" --save-dir "$work/window" --assets "$assets" --seed 5 --frames 180 \
  --record "$work/play.txt"
took_ms=$(( ($(date +%s%N) - started) / 1000000 ))
[ "$took_ms" -ge 3000 ] || { echo "180 recorded frames took $took_ms ms of wall time" >&2; exit 1; }
grep -qx 'seed 5' "$work/play.txt"
grep -qE '^now "[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}"$' "$work/play.txt"
"$program" --headless --save-dir "$work/replay" --assets "$assets" --script "$work/play.txt" \
  > "$work/replay.txt"
grep -q 'in 180 frames' "$work/replay.txt"
