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
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the program ended after its message"
[ "$(cat "$logs/stderr")" = "$expected" ] || fail "stderr is not the one expected line"
take_screenshot running >/dev/null
hold_key Escape 0.15
wait_for_exit 5
[ "$status" -eq 0 ] || fail "Esc ended the run with status $status, expected 0"
echo "The small screen was named, and the run went on."
