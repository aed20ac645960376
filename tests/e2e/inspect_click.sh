#!/usr/bin/env bash
# With the column inspector on (I), a click on the window chooses the column
# it follows: the picture F12 keeps then equals the replay's frame of the
# script "press i, a frame, click 300, a frame" under the status lines. A
# click with the inspector off chooses nothing.
# Usage: inspect_click.sh PROGRAM TEXTURE_DIR REPLAY_TOOL (under a virtual X server)
source "$(dirname "$0")/common.sh"
replay=$(realpath "$3")

echo "Starting $program in $work ..."
start_program
wait_for_view >/dev/null
window=$(xdotool search --class allegro | head -n 1)

echo "A click with the inspector off, then I and a click on column 300 ..."
xdotool mousemove --window "$window" 500 200 click 1
sleep 0.2
xdotool key i
sleep 0.2
xdotool mousemove --window "$window" 300 200 click 1
sleep 0.2
save_picture "$work/portalwalk-001.pcx"
xdotool key Escape
wait_for_exit 10
[ "$status" -eq 0 ] || fail "the run ended with status $status"

printf 'click 500\nframe\npress i\nframe\nclick 300\nframe\nsnapshot %s\n' "$work/replayed.pcx" >"$work/click.txt"
(cd "$texture_dir" && "$replay" "$work/click.txt") >/dev/null || fail "the replay failed"
cp "$work/portalwalk-001.pcx" "$work/replayed.pcx" "$shots/"
screen pictures "$work/portalwalk-001.pcx" "$work/replayed.pcx" ||
  fail "the inspected column after the click is not the replay's column 300"
echo "The click chose column 300, as the replay's click does."
