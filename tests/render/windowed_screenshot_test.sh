#!/bin/sh
# Runs the real program in a real window under Xvfb with Mesa's software OpenGL: 120 frames of
# the game from a fresh save, then a screenshot, which depot_screenshot_check inspects.
# Usage: windowed_screenshot_test.sh PROGRAM CHECKER ASSETS WORK_DIR AREA_X AREA_Y AREA_W AREA_H
set -eu
program=$1 checker=$2 assets=$3 work=$4
shift 4
rm -rf "$work"
# Sanitizer builds: SDL's D-Bus link and Mesa keep blocks to the end of the process, which the
# leak checker reports without usable stacks; the unit tests check our leaks, this run checks
# memory errors and undefined behaviour only.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"  # the last setting wins
export ASAN_OPTIONS
mkdir -p "$work"
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$program" --save-dir "$work/save" --assets "$assets" --screenshot "$work/shot.png" --frames 120
"$checker" "$work/shot.png" 540 960 "$@"
