#!/bin/sh
# A depot after a stretch of play, in a real window under Xvfb: the autopilot plays headless for
# SECONDS of game time into a fresh save, then the program opens that save in the window and
# takes a screenshot, which depot_screenshot_check inspects (a HUD area and a world area).
# Usage: windowed_depot_screenshot_test.sh PROGRAM CHECKER ASSETS WORK_DIR SECONDS CHECKS...
set -eu
program=$1 checker=$2 assets=$3 work=$4 seconds=$5
shift 5
rm -rf "$work"
# Sanitizer builds preload DEPOT_PRELOAD into the windowed program: it keeps the OpenGL driver
# loaded to the end, so that the leak check at exit sees the driver's blocks still held by it.
window_env=${DEPOT_PRELOAD:+LD_PRELOAD=$DEPOT_PRELOAD}
mkdir -p "$work"
"$program" --headless --autoplay --seconds "$seconds" --save-dir "$work/save" --assets "$assets" \
  > "$work/autoplay.log"
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" env $window_env \
  "$program" --save-dir "$work/save" --assets "$assets" --screenshot "$work/shot.png" --frames 120
"$checker" "$work/shot.png" 540 960 "$@"
