#!/bin/sh
# Runs the real program in a real window under Xvfb with Mesa's software OpenGL: 120 frames of
# the game from a fresh save, then a screenshot, which depot_screenshot_check inspects; then a
# screenshot onto a full device, which must fail and say why.
# Usage: windowed_screenshot_test.sh PROGRAM CHECKER ASSETS WORK_DIR AREA_X AREA_Y AREA_W AREA_H
set -eu
program=$1 checker=$2 assets=$3 work=$4
shift 4
rm -rf "$work"
# Sanitizer builds preload DEPOT_PRELOAD into the windowed program: it keeps the OpenGL driver
# loaded to the end, so that the leak check at exit sees the driver's blocks still held by it.
window_env=${DEPOT_PRELOAD:+LD_PRELOAD=$DEPOT_PRELOAD}
mkdir -p "$work"
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" env $window_env \
  "$program" --save-dir "$work/save" --assets "$assets" --screenshot "$work/shot.png" --frames 120
"$checker" "$work/shot.png" 540 960 "$@"
# A screenshot that cannot be written fails the run and says why.
if SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" env $window_env \
  "$program" --save-dir "$work/save" --assets "$assets" --screenshot /dev/full --frames 1 \
  2> "$work/full.txt"; then
  echo "a screenshot on a full device was reported as saved" >&2
  exit 1
fi
grep -q "Cannot write the screenshot /dev/full: No space left on device" "$work/full.txt"
