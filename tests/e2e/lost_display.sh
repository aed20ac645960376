#!/usr/bin/env bash
# The X server killed under a running program, again and again: each time the
# program ends within 2 s with exit status 1 and its one line, never hanging
# or aborting. Then once under the bench presenting frames (the replay opens
# no display).
# Usage: lost_display.sh PROGRAM TEXTURE_DIR BENCH_PRESENT (starts its own servers)
source "$(dirname "$0")/common.sh"
bench=$(realpath "$3")
ulimit -c unlimited  # an abort would leave a core in the folder
xvfb=""
stop_server() {
  if [ -n "$xvfb" ]; then
    kill -KILL "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  xvfb=""
}
trap 'stop_server; cleanup' EXIT

# The replay waits on a script that never ends: a FIFO held open here.
mkfifo "$logs/script"
exec 7<>"$logs/script"
echo frame >&7

start_server() {
  rm -f "$logs/display"
  Xvfb -displayfd 9 -screen 0 800x600x24 -nolisten tcp -noreset 9>"$logs/display" 2>/dev/null &
  xvfb=$!
  local deadline=$(($(now_ms) + 10000))
  until [ -s "$logs/display" ]; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "the X server did not start"
    sleep 0.05
  done
  export DISPLAY=":$(head -n1 "$logs/display")"
}

# NAME COMMAND [ARG ...]: starts it, kills the server once its window is
# there and a moment has passed, and checks how it ends.
kill_server_under() {
  local name=$1
  shift
  start_server
  (cd "$work" && exec "$@" <"$logs/script" >"$logs/stdout" 2>"$logs/stderr") &
  pid=$!
  local deadline=$(($(now_ms) + 10000))
  until xdotool search --class allegro >/dev/null 2>&1; do
    kill -0 "$pid" 2>/dev/null || fail "$name ended before its window appeared"
    [ "$(now_ms)" -lt "$deadline" ] || fail "no window of $name within 10 s"
    sleep 0.05
  done
  sleep 0.5
  stop_server
  wait_for_exit 2
  [ "$status" -eq 1 ] || fail "$name: exit status $status, expected 1"
  [ "$(cat "$logs/stderr")" = "$name: lost the connection to the X display" ] ||
    fail "$name: stderr is not the one expected line"
  [ -z "$(find "$work" -name 'core*')" ] || fail "$name left a core"
}

kills=10
for i in $(seq "$kills"); do
  echo "Killing the X server under portalwalk, $i of $kills ..."
  kill_server_under portalwalk "$program"
done
echo "Killing the X server under the bench ..."
kill_server_under portalwalk-bench-present "$bench"
echo "X server killed $((kills + 1)) times under running programs; each ended with status 1."
