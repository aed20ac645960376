#!/usr/bin/env bash
# SIGKILL at moments spread over a run (during start-up, at the first frames,
# while running, right after Alt+Enter), and to the replay: no shared-memory
# segment of a killed run is left, and none was ever seen open to others
# (another mode than 600). The moments are random; the outcome must not
# depend on them.
# Usage: killed.sh PROGRAM TEXTURE_DIR REPLAY (under a virtual X server)
source "$(dirname "$0")/common.sh"
source "$e2e_dir/moments.sh"

kill_at() {  # MOMENT COMMAND
  start "$2"
  "$1"
  kill -KILL "$pid"
  local dead=$pid
  wait_for_exit 10
  expect_none_left "$dead" "SIGKILL ${1//_/ } to $(basename "$2")"
  count=$((count + 1))
}

count=0
for round in 1 2 3; do
  for moment in during_start_up at_first_frames while_running after_alt_enter; do
    kill_at "$moment" "$program"
    kill_at "$moment" "$program"
  done
  kill_at during_start_up "$replay"
  kill_at waiting_for_script "$replay"
done
expect_never_open
echo "$count runs killed: none left a segment, and none was seen with another mode than 600."
