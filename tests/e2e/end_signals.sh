#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP at moments spread over a run (during start-up, at
# the first frames, while running, right after Alt+Enter), and to the replay
# (while it starts, and waiting for its script): each run ends with 128 + the
# signal's number, the status a shell expects, and leaves no shared-memory
# segment. The moments are random; the outcome must not depend on them.
# Usage: end_signals.sh PROGRAM TEXTURE_DIR REPLAY (under a virtual X server)
source "$(dirname "$0")/common.sh"
source "$e2e_dir/moments.sh"

deliver() {  # SIGNAL MOMENT COMMAND [ARG ...]
  local signal=$1 moment=$2 expected
  shift 2
  start "$@"
  "$moment"
  kill -"$signal" "$pid"
  local dead=$pid what="SIG$signal ${moment//_/ } to $(basename "$1")"
  wait_for_exit 10
  expected=$((128 + $(kill -l "$signal")))
  [ "$status" -eq "$expected" ] || fail "$what: exit status $status, expected $expected"
  expect_none_left "$dead" "$what"
  count=$((count + 1))
}

count=0
for round in 1 2; do
  for moment in during_start_up at_first_frames while_running after_alt_enter; do
    for signal in TERM INT HUP; do deliver "$signal" "$moment" "$program"; done
  done
done
for moment in during_start_up waiting_for_script; do
  for signal in TERM INT HUP; do deliver "$signal" "$moment" "$replay"; done
done
expect_never_open
echo "$count signals: each run ended with 128 + the signal's number and left no segment."
