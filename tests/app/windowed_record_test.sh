#!/bin/sh
# Records 90 frames of the real program in a real window under Xvfb, then replays the file
# headless: it names the seed and the clock's start, and its waits run exactly the frames the
# window drew.
# Usage: windowed_record_test.sh PROGRAM ASSETS WORK_DIR
set -eu
program=$1 assets=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
# Sanitizer builds: SDL's and Mesa's blocks kept to the end of the process are not ours.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export ASAN_OPTIONS
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$program" --save-dir "$work/window" --assets "$assets" --seed 5 --frames 90 \
  --record "$work/play.txt"
grep -qx 'seed 5' "$work/play.txt"
grep -qE '^now "[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}"$' "$work/play.txt"
"$program" --headless --save-dir "$work/replay" --assets "$assets" --script "$work/play.txt" \
  > "$work/replay.txt"
grep -q 'in 90 frames' "$work/replay.txt"
