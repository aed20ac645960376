#!/usr/bin/env bash
# With a texture file missing the program names it and the folder it looked
# in, in one line, and exits with status 1, writing nothing. The textures are
# checked before the screen opens: no window is ever mapped.
# Usage: missing_texture.sh PROGRAM TEXTURE_DIR (under a virtual X server)
source "$(dirname "$0")/common.sh"

rm "$work/brick.pcx"
before=$(folder_state)
"$e2e_dir/watch_windows.py" "$logs/stop" >"$logs/windows" &
watcher=$!
until grep -q watching "$logs/windows"; do
  kill -0 $watcher 2>/dev/null || fail "the window watcher did not start"
  sleep 0.05
done
echo "Running $program in $work without brick.pcx ..."
start_program
wait_for_exit 5
touch "$logs/stop"
wait $watcher || fail "the window watcher failed"
echo "exit status $status; stderr:"
cat "$logs/stderr"
[ "$status" -eq 1 ] || fail "exit status $status, expected 1"
[ "$(wc -l <"$logs/stderr")" -eq 1 ] || fail "expected exactly one line on stderr"
grep -qF "portalwalk: cannot load \"brick.pcx\": file not found (looked in $(realpath "$work"))" \
  "$logs/stderr" || fail "the line does not name brick.pcx and the folder"
if grep mapped "$logs/windows"; then fail "a window was mapped before the texture was missed"; fi
expect_folder_unchanged "$before"
echo "The missing texture is reported before any window."
