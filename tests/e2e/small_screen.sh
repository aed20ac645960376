#!/usr/bin/env bash
# On an X screen smaller than 800 x 600 the program says so in one line and
# runs on; Esc ends it as usual.
# Usage: small_screen.sh PROGRAM TEXTURE_DIR (under a 640 x 480 virtual X server)
source "$(dirname "$0")/common.sh"

expected="portalwalk: the X screen is 640 x 480, smaller than 800 x 600: the edges of the picture, the status lines among them, are off the screen"
echo "Starting $program in $work ..."
start_program
deadline=$(($(now_ms) + 10000))
until [ -s "$logs/stderr" ]; do
  kill -0 "$pid" 2>/dev/null || fail "the program ended"
  [ "$(now_ms)" -lt "$deadline" ] || fail "nothing on stderr within 10 s"
  sleep 0.05
done
[ "$(cat "$logs/stderr")" = "$expected" ] || fail "stderr is not the one expected line"
# The picture is centred on the smaller screen, its edges cut off: put the
# screenshot back in the middle of an 800 x 600 canvas, where the picture's
# own pixels fall, until it shows a drawn frame.
deadline=$(($(now_ms) + 10000)) i=0
until
  i=$((i + 1)) shot="$shots/running-$i.png"
  xwd -root -silent | convert xwd:- -background black -gravity center -extent 800x600 "$shot"
  screen drawn "$shot"
do
  kill -0 "$pid" 2>/dev/null || fail "the program ended after its message"
  [ "$(now_ms)" -lt "$deadline" ] || fail "no frame was drawn within 10 s"
  sleep 0.05
done
hold_key Escape 0.15
wait_for_exit 5
[ "$status" -eq 0 ] || fail "Esc ended the run with status $status, expected 0"
echo "The small screen was named, and the run went on."
