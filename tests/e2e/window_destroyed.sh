#!/usr/bin/env bash
# The window destroyed under the running program (xdotool windowclose, as a
# desktop's "kill window" does), then Esc: the X protocol error that follows
# is told in one line and the run ends with status 1, never a crash, a hang
# or a core. Several times, as the moment the error comes varies.
# Usage: window_destroyed.sh PROGRAM TEXTURE_DIR (under a virtual X server)
source "$(dirname "$0")/common.sh"
ulimit -c unlimited  # a crash would leave a core in the folder

runs=5
for i in $(seq "$runs"); do
  echo "Starting $program, destroying its window, pressing Esc: $i of $runs ..."
  start_program
  wait_for_view >/dev/null
  xdotool windowclose $(xdotool search --class allegro) 2>/dev/null || true
  sleep 0.3
  xdotool key Escape 2>/dev/null || true
  wait_for_exit 5
  [ "$status" -eq 1 ] || fail "exit status $status after the window was destroyed, expected 1"
  [ "$(wc -l <"$logs/stderr")" -eq 1 ] || fail "not one line on stderr"
  grep -Eq '^portalwalk: X protocol error: .+$' "$logs/stderr" ||
    fail "stderr does not tell the X error: $(cat "$logs/stderr")"
  [ -z "$(find "$work" -name 'core*')" ] || fail "a core was left"
done
echo "The window destroyed $runs times: each run told the X error and ended with status 1."
