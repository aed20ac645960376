#!/usr/bin/env bash
# Tab shows the overhead map in the top right corner, Tab again makes it large
# and a third Tab hides it;
# F freezes the view and builds it again from nothing, Space adds the next
# sector visit, and F walks on. Taps, not holds: the program reads these keys
# from the keyboard buffer, which keeps a press however short.
# Usage: map_and_step.sh PROGRAM TEXTURE_DIR (under a virtual X server)
source "$(dirname "$0")/common.sh"

echo "Starting $program in $work ..."
start_program
start=$(wait_for_view)
start=$(take_screenshot start)

echo "Tab ..."
xdotool key Tab
wait_for_screen map-shown map shown >/dev/null || fail "Tab did not show the map in the corner"
echo "Tab again ..."
xdotool key Tab
wait_for_screen map-large map large >/dev/null || fail "Tab again did not make the map large"
echo "Tab a third time ..."
xdotool key Tab
hidden=$(wait_for_screen map-hidden map hidden) || fail "a third Tab did not hide the map"
screen same "$start" "$hidden" || fail "with the map hidden again the view is not as before"

# The start view is one visit, of the start room: frozen, nothing of it is
# drawn yet; Space adds it, which is the whole view.
echo "F ..."
xdotool key f
frozen=$(wait_for_screen frozen wall rows 0 0) || fail "F did not start the frame from nothing"
screen stepping "$frozen" || fail "no stepping line under the frozen view"
echo "Space ..."
xdotool key space
stepped=$(wait_for_screen stepped same "$start" inside) || fail "Space did not add the start room"
screen differ "$frozen" "$stepped" 0.2 || fail "Space did not change the picture"

echo "Holding Up while frozen ..."
hold_key Up 0.25
still=$(take_screenshot still)
screen same "$start" "$still" inside || fail "the frozen view moved"

echo "F, then short holds of Up ..."
xdotool key f
walked=$(step_toward_wall walked 160) || fail "after F the viewer did not walk on"
screen wall "$walked" rows 160 598 || fail "after F a short hold of Up did not walk a short way"
kill -0 "$pid" 2>/dev/null || fail "the program ended"
echo "Tab showed and hid the map; F froze the view, Space built it, F walked on."
