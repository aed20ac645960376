#!/usr/bin/env bash
# The library keeps the screen's image in SysV shared memory. While a program
# runs, each segment it made is already marked for removal and is its
# owner's alone (mode 600), and the picture still reaches the window; once
# it is gone, by a hang-up or by SIGKILL, no segment of it is left. The
# replay, which shows nothing, makes none at all.
# Usage: shared_memory.sh PROGRAM TEXTURE_DIR REPLAY (under a virtual X server)
source "$(dirname "$0")/common.sh"
replay=$(realpath "$3")

# /proc/sysvipc/shm: key shmid perms size cpid lpid nattch uid gid cuid cgid
# atime dtime ctime ...; perms 1600 is mode 600 with the kernel's mark for
# removal (01000). Process numbers come round again, and a segment some
# killed program left long ago may carry the same creator: only segments
# changed since this test started count.
since=$(date +%s)
segments_of() { awk -v p="$1" -v t="$since" 'NR > 1 && $5 == p && $14 >= t { print $2, $3 }' /proc/sysvipc/shm; }

expect_released_while_running() {
  local list
  list=$(segments_of "$pid")
  [ -n "$list" ] || fail "no shared-memory segment of $1 (the X server should offer MIT-SHM)"
  echo "$list" | while read -r id perms; do
    [ "$perms" = 1600 ] || { echo "segment $id has perms $perms" >&2; exit 1; }
  done || fail "$1 keeps a segment that is not marked for removal with mode 600"
}

# Polls: the X server lets go of a dead client's segment soon after.
expect_none_left() {
  local dead=$1 deadline=$(($(now_ms) + 5000))
  while [ -n "$(segments_of "$dead")" ] && [ "$(now_ms)" -lt "$deadline" ]; do sleep 0.05; done
  local left
  left=$(segments_of "$dead" | wc -l)
  echo "segments left: $left"
  [ "$left" -eq 0 ] || fail "$left segments of the dead process left behind"
}

for signal in HUP KILL; do
  echo "Starting $program, to end it with SIG$signal ..."
  start_program
  wait_for_view >/dev/null  # the picture reaches the window
  expect_released_while_running portalwalk
  dead=$pid
  kill -"$signal" "$pid"
  wait_for_exit 5
  # A hang-up ends the run with its own status, 128 + 1.
  [ "$signal" = KILL ] || [ "$status" -eq 129 ] || fail "SIGHUP: exit status $status, expected 129"
  expect_none_left "$dead"
done

echo "Starting $replay on a script that never ends: it opens no screen ..."
mkfifo "$logs/script"
exec 7<>"$logs/script"
echo frame >&7
(cd "$work" && exec "$replay" <"$logs/script" >"$logs/stdout" 2>"$logs/stderr") &
pid=$!
deadline=$(($(now_ms) + 10000))
until grep -q '^frame 1 ' "$logs/stdout"; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the replay played no frame within 10 s"
  sleep 0.05
done
[ -z "$(segments_of "$pid")" ] || fail "the replay made a shared-memory segment"
kill -KILL "$pid"
wait_for_exit 5
echo "No shared-memory segment outlived its program."
