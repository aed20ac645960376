#!/usr/bin/env bash
# A tap of Esc far shorter than a frame ends the run with exit status 0: the
# key is up again before the loop looks at it, so only the keyboard buffer
# keeps it. Several tries, each from a fresh start, all must end.
# Usage: esc_tap.sh PROGRAM TEXTURE_DIR (under a virtual X server)
source "$(dirname "$0")/common.sh"

tries=10
for try in $(seq "$tries"); do
  echo "Try $try: starting $program ..."
  start_program
  wait_for_view >/dev/null
  # One xdotool for both: starting a second one would take longer than a frame.
  xdotool keydown Escape sleep 0.005 keyup Escape
  wait_for_exit 5
  [ "$status" -eq 0 ] || fail "try $try: the run ended with status $status, expected 0"
done
echo "A 5 ms tap of Esc ended the run in each of $tries tries."
