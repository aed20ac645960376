#!/usr/bin/env bash
# The program given a world file: the demo world's file shows the start view;
# a bad world file is named with its line, and the program exits with status
# 2 before it opens any screen (it is run with no display at all, so a screen
# opened first would end it with status 1 instead).
# Usage: world_file.sh PROGRAM TEXTURE_DIR WORLDS_DIR (under a virtual X server)
source "$(dirname "$0")/common.sh"
worlds=$(realpath "$3")

cp "$worlds/demo.world" "$work/"
# The loop of its one sector stops short at line 8.
printf 'vertex 0 0\nvertex 4 0\nvertex 4 4\nvertex 0 4\nsector\n%s\n%s\n%s\n' \
  'wall 0 1 brick' 'wall 1 2 brick' 'wall 2 3 brick' >"$work/bad.world"
before=$(folder_state)

echo "Starting $program demo.world in $work ..."
start_program demo.world
shot=$(wait_for_view)
shot=$(take_screenshot start)
screen look "$shot" || fail "the start view of demo.world is not as expected"
hold_key Escape 0.3
wait_for_exit 5
[ "$status" -eq 0 ] || fail "Esc: exit status $status, expected 0"

echo "Starting $program bad.world without a display ..."
status=0
(cd "$work" && env -u DISPLAY timeout 5 "$program" bad.world >"$logs/stdout" 2>"$logs/stderr") ||
  status=$?
echo "exit status $status; stderr:"
cat "$logs/stderr"
[ "$status" -eq 2 ] || fail "bad world: exit status $status, expected 2"
[ "$(wc -l <"$logs/stderr")" -eq 1 ] || fail "bad world: expected exactly one line on stderr"
grep -q '^bad.world:8: the loop of sector 0 is not closed' "$logs/stderr" ||
  fail "bad world: the line does not name the file, the line and the fault"

echo "Starting $program with two arguments ..."
status=0
(cd "$work" && env -u DISPLAY timeout 5 "$program" demo.world extra >"$logs/stdout" \
  2>"$logs/stderr") || status=$?
[ "$status" -eq 2 ] || fail "two arguments: exit status $status, expected 2"
grep -qx 'usage: portalwalk \[--help | --version | \[--record FILE\] \[WORLD\]\]' "$logs/stderr" || fail "two arguments: no usage line"
expect_folder_unchanged "$before"
echo "World files are loaded, and a bad one is refused before any screen."
