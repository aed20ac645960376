#!/usr/bin/env bash
# Every press of a key that acts once per press is acted on, however close
# the presses come and whatever the screen is doing:
# - five taps of F12 about 12 ms apart, within a frame or two, save five
#   pictures, and a held F12 saves one however long it is held;
# - a tap of Esc that comes while Alt+Enter changes the screen mode (its
#   press lost with the keyboard's grab, only its release seen after it)
#   still ends the run with status 0, and F12 so tapped saves one picture,
#   never two; but Esc pressed in another window and let go in ours does
#   nothing.
# Taps timed into a switch are counted and printed: now and then both the
# press and the release fall inside the grab, which the library gives no way
# to see (about 1 in 50 to 150), so those tries allow a rare loss, at most 2
# of 10, where a test of none would fail now and then on a sound program; a
# double picture always fails. (Before every press was queued and a lone
# release after a switch counted, about 1 in 7 Esc taps was lost.)
# Usage: every_press.sh PROGRAM TEXTURE_DIR [TRIES]
#        (under a virtual X server larger than 800 x 600)
source "$(dirname "$0")/common.sh"
tries=${3:-10}

# Like wait_for_exit, but returns 1, the program left running, when it has
# not ended within $1 seconds.
ended_within() {
  local deadline=$(($(now_ms) + $1 * 1000))
  while kill -0 "$pid" 2>/dev/null && [ "$(now_ms)" -lt "$deadline" ]; do sleep 0.05; done
  kill -0 "$pid" 2>/dev/null && return 1
  status=0
  wait "$pid" || status=$?
  pid=""
}

pictures() { find "$work" -maxdepth 1 -name 'portalwalk-*.pcx' | wc -l; }

# Waits up to 5 s for at least N pictures, then a moment more for any extra.
wait_for_pictures() {
  local deadline=$(($(now_ms) + 5000))
  while [ "$(pictures)" -lt "$1" ] && [ "$(now_ms)" -lt "$deadline" ]; do sleep 0.05; done
  sleep 0.5
  pictures
}

echo "Starting $program in $work ..."
start_program
wait_for_view >/dev/null
for round in 1 2 3; do
  xdotool key --delay 12 F12 F12 F12 F12 F12
  got=$(wait_for_pictures $((round * 5)))
  echo "round $round: five taps of F12, $got pictures in all"
  [ "$got" -eq $((round * 5)) ] || fail "round $round: $got pictures, expected $((round * 5))"
done
xdotool keydown F12 sleep 1 keyup F12
got=$(wait_for_pictures 16)
echo "F12 held for a second: $got pictures in all"
[ "$got" -eq 16 ] || fail "F12 held for a second: $got pictures in all, expected 16"

# F12 tapped as Alt+Enter switches, ten switches to and fro: one picture each,
# whether its press went missing in the switch or its release came twice.
f12_lost=0
for try in $(seq 10); do
  want=$(($(pictures) + 1))
  xdotool key alt+Return F12
  got=$(wait_for_pictures "$want")
  [ "$got" -le "$want" ] || fail "switch $try: F12 tapped with it gave $((got - want + 1)) pictures"
  [ "$got" -eq "$want" ] || { f12_lost=$((f12_lost + 1)); echo "switch $try: the F12 tap was lost"; }
done
echo "F12 tapped with each of ten switches: never two pictures, $f12_lost of 10 lost"
[ "$f12_lost" -le 2 ] || fail "$f12_lost of 10 F12 taps during the switches were lost"

# Esc pressed in another window and let go in ours, long after a switch to
# the window: nothing, the run goes on.
xdotool key alt+Return
sleep 3
coproc OTHER { "$e2e_dir/other_window.py"; }
read -r other <&"${OTHER[0]}"
ours=""
for w in $(xdotool search --class allegro); do
  xwininfo -id "$w" | grep -q IsViewable && ours=$w
done
[ -n "$ours" ] || fail "no mapped window of class allegro after Alt+Enter"
xdotool windowfocus --sync "$other" keydown Escape sleep 0.2 windowfocus --sync "$ours" keyup Escape
sleep 1
kill -0 "$pid" 2>/dev/null || fail "a release of Esc pressed elsewhere ended the run"
echo "Esc pressed in another window and let go in ours: the run goes on"
exec {OTHER[1]}>&-
xdotool key Escape
wait_for_exit 5
[ "$status" -eq 0 ] || fail "Esc: status $status, expected 0"

lost=0
for try in $(seq "$tries"); do
  start_program
  wait_for_view >/dev/null
  xdotool key alt+Return
  sleep 0.5
  xdotool key alt+Return Escape
  if ended_within 5; then
    [ "$status" -eq 0 ] || fail "try $try: status $status, expected 0"
  else
    lost=$((lost + 1))
    echo "try $try: the Esc tap during the switch was lost"
    xdotool key Escape
    wait_for_exit 5
  fi
done
echo "Esc tapped during the switch from a window to the full screen: $lost of $tries lost"
[ "$lost" -le 2 ] || fail "$lost of $tries Esc taps during the switch were lost"
echo "Every press was acted on, apart from taps lost whole in a switch."
