#!/usr/bin/env bash
# Alt+Enter moves the picture from the full screen into an ordinary 800 x 600
# window and back, showing the same view each time, and Esc still ends the
# run with status 0. The X screen is larger than the picture, so the two
# modes differ: the full screen is a window over the whole screen with the
# picture centred in it, the windowed mode the program's own window. Each
# mode's screen image in shared memory is marked for removal, mode 600.
# With a library that makes set_gfx_mode refuse chosen calls: a refused
# window brings the full screen back, and when that is refused too the run
# stops with one line and status 1.
# Usage: alt_enter.sh PROGRAM TEXTURE_DIR [REFUSE_MODES_LIBRARY]
#        (under a virtual X server of 1024 x 768)
source "$(dirname "$0")/common.sh"

read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
[ "$screen_w" -gt 800 ] && [ "$screen_h" -gt 600 ] || fail "the X screen must be larger than 800 x 600"
centred="+$(((screen_w - 800) / 2))+$(((screen_h - 600) / 2))"

# The mode as the window tree shows it: "full" when a mapped window covers
# the whole screen with the picture centred in it, "window" when the
# program's own window is mapped at 800 x 600, else "none".
mode() {
  local tree id
  tree=$(xwininfo -root -tree)
  id=$(xdotool search --class allegro | head -n 1)
  if grep -q " ${screen_w}x${screen_h}+0+0 " <<<"$tree" && grep -q " 800x600$centred " <<<"$tree"; then
    echo full
  elif [ -n "$id" ] && xwininfo -id "$id" | grep -q 'Map State: IsViewable' &&
    xwininfo -id "$id" | grep -q 'Width: 800'; then
    echo window
  else
    echo none
  fi
}

full_window_id() { xwininfo -root -children | grep -F " ${screen_w}x${screen_h}+0+0 " | awk '{print $1}'; }

# Waits up to 10 s for the mode and for a drawn frame in it; prints the
# picture's 800 x 600 part of the screenshot that showed it.
wait_for_mode() {
  local want=$1 offset deadline=$(($(now_ms) + 10000)) shot
  [ "$want" = full ] && offset=$centred || offset=+0+0
  while [ "$(now_ms)" -lt "$deadline" ]; do
    kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for the $want mode"
    if [ "$(mode)" = "$want" ]; then
      shot="$shots/$want-$(now_ms).png"  # unique: earlier shots are compared later
      xwd -root -silent | convert xwd:- -crop "800x600$offset" +repage "$shot"
      screen drawn "$shot" && { echo "$shot"; return; }
    fi
    sleep 0.1
  done
  fail "no drawn frame in the $want mode within 10 s (the mode is $(mode))"
}

# /proc/sysvipc/shm: key shmid perms size cpid lpid nattch uid gid cuid cgid
# atime dtime ctime ...; perms 1600 is mode 600 with the kernel's mark for
# removal. Segments left by a dead process of the same pid are older.
expect_segments_released() {
  local list
  list=$(awk -v p="$pid" -v t="$started" 'NR > 1 && $5 == p && $14 >= t { print $2, $3 }' \
    /proc/sysvipc/shm)
  [ -n "$list" ] || fail "no shared-memory segment in the $1 mode (the X server offers MIT-SHM)"
  if awk '$2 != 1600' <<<"$list" | grep .; then
    fail "in the $1 mode a segment is not marked for removal with mode 600"
  fi
}

alt_enter() {
  echo "Alt+Enter ..." >&2
  xdotool keydown alt
  sleep 0.1
  xdotool key Return  # a short tap: the press waits in the keyboard buffer
  sleep 0.1
  xdotool keyup alt
}

echo "Starting $program in $work on a ${screen_w} x ${screen_h} screen ..."
started=$(date +%s)
start_program
full=$(wait_for_mode full)
alt_enter
windowed=$(wait_for_mode window)
expect_segments_released window
screen same "$full" "$windowed" || fail "the window does not show the view the full screen showed"
# A tap of both as xdotool sends it: Alt is let go some 12 ms after Enter,
# often before the next frame reads the keys; it counts all the same.
xdotool key alt+Return
again=$(wait_for_mode full)
expect_segments_released full
screen same "$full" "$again" || fail "back in the full screen, the view has changed"
hold_key Escape 0.15
wait_for_exit 5
[ "$status" -eq 0 ] || fail "Esc ended the run with status $status, expected 0"
[ ! -s "$logs/stderr" ] || fail "the program wrote to stderr"
echo "Alt+Enter went to a window and back with the same view; Esc ended the run."
[ -n "${3:-}" ] || exit 0

refuse=$(realpath "$3")
echo "The window refused: the full screen comes back ..."
# Preloaded into the program alone (the assignments hold for the call).
LD_PRELOAD=$refuse PORTALWALK_REFUSE_MODES=2 start_program
full=$(wait_for_mode full)
first_id=$(full_window_id)
alt_enter
deadline=$(($(now_ms) + 10000))
until [ -n "$(full_window_id)" ] && [ "$(full_window_id)" != "$first_id" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "no new full-screen window within 10 s"
  sleep 0.05
done
again=$(wait_for_mode full)
screen same "$full" "$again" || fail "back in the full screen, the view has changed"
hold_key Escape 0.15
wait_for_exit 5
[ "$status" -eq 0 ] || fail "Esc ended the run with status $status, expected 0"
[ ! -s "$logs/stderr" ] || fail "the program wrote to stderr"

echo "The window and the full screen refused: the run stops ..."
LD_PRELOAD=$refuse PORTALWALK_REFUSE_MODES=2,3 start_program
wait_for_mode full >/dev/null
alt_enter
wait_for_exit 5
cat "$logs/stderr"
[ "$status" -eq 1 ] || fail "exit status $status, expected 1"
[ "$(cat "$logs/stderr")" = "portalwalk: cannot set an 800 x 600 x 8 screen mode: refused by the test" ] ||
  fail "expected the one line naming the mode"
echo "A refused switch went back to the mode that worked, or stopped cleanly."
