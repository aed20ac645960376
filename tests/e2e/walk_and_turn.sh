#!/usr/bin/env bash
# Walks toward the wall ahead with Up: a short hold must take the viewer a
# short way (frames are paced by a 70 Hz timer, so a tap is not a sprint), a
# long one must stop it at the wall. Then turns with Left, which must change
# the view.
# Usage: walk_and_turn.sh PROGRAM TEXTURE_DIR (under a virtual X server)
source "$(dirname "$0")/common.sh"

echo "Starting $program in $work ..."
start_program
start=$(wait_for_view)
screen wall "$start" rows 148 152 || fail "the start view does not show the wall 4 units ahead"

# At 70 frames a second a short hold walks about half a unit of the 3.7 to
# the wall: the wall grows, yet stays shorter than the screen (it fills the
# screen from 1 unit away). Unpaced, the same hold reaches the wall.
echo "Stepping toward the wall in short holds of Up ..."
stepped=$(step_toward_wall stepped 160) || fail "short holds of Up did not walk"
screen wall "$stepped" rows 160 598 || fail "a short hold of Up did not walk a short way"

echo "Holding Up until the wall fills the centre column, then a second more ..."
hold_until Up walking wall full >/dev/null || fail "holding Up did not bring the wall to fill the view"
hold_key Up 1
walked=$(wait_for_still walked) || fail "the view did not come to rest"
# Stopped 0.3 units from the wall, which is then far taller than the screen:
# the centre column must be wall from top to bottom, however long Up is held.
screen wall "$walked" full || fail "after walking the centre column is not all wall"

# A second's hold turns some 70 steps of 1.4 degrees: about 100 degrees.
echo "Holding Left until the view turns ..."
hold_until Left turning differ "$walked" 0.2 >/dev/null || fail "holding Left did not change the view"
kill -0 "$pid" 2>/dev/null || fail "the program ended while walking and turning"
echo "A short step went a short way, walking stopped at the wall and turning changed the view."
