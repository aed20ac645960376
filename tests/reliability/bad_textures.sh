#!/usr/bin/env bash
# Runs each program in folders where one texture file at a time is spoilt,
# and checks that it stops cleanly: exit status 1, one line on stderr naming
# the file and the fault, nothing on stdout, no core, the folder untouched.
# The kinds with no phrase are the sizes at the edge of what is taken: those
# must run (the replay plays its frame; the program is still running after a
# few seconds) and say nothing.
# Usage: bad_textures.sh GOOD_TEXTURE_DIR PROGRAM [PROGRAM ...]
# Needs an X display (run it under with_xvfb.sh): the textures load only
# after the screen mode is set.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
good=$(realpath "$1"); shift
work=$(mktemp -d)
trap 'chmod -R u+rwx "$work"; rm -rf "$work"' EXIT
ulimit -c unlimited  # a crash would leave a core in the folder

# kind and the phrase its message must carry
kinds=(
  "missing|file not found"
  "directory|is a directory"
  "fifo|not a regular file"
  "huge|too large for a texture image"
  "empty|empty file"
  "short-header|truncated PCX header"
  "short-pixels|truncated: the pixel data"
  "short-pixels-palette|truncated: the pixel data"
  "rgb24|has 24 bits per pixel, needs 8"
  "small|is 32 x 32, needs at least 64 x 64"
  "giant|is 5000 x 64, larger than 4096 x 4096"
  "planar|has 8 colour planes, needs 1"
  "inverted|has an implausible PCX header"
  "png|not a PCX image"
  "unreadable|cannot open it: Permission denied"
  "stray-palette-byte|has 1 byte between the pixel data and the palette"
  "run-across-row|has a run across the end of row 0"
  "zero-run|has a run of length zero in row 0"
  "side-63|is 63 x 64, needs at least 64 x 64"
  "side-64|"
  "side-4096|"
  "side-4097|is 4097 x 4096, larger than 4096 x 4096"
)
listing() { find "$1" -printf '%P %y %s %T@ %m\n' | sort; }

tried=0 failed=0 skipped=0 refused=0
for prog in "$@"; do
  prog=$(realpath "$prog")  # the cases run in folders of their own
  for name in weirdo.pcx brick.pcx brickd.pcx; do
    for entry in "${kinds[@]}"; do
      kind=${entry%%|*} phrase=${entry#*|}
      if [ "$kind" = unreadable ] && [ "$(id -u)" -eq 0 ]; then
        skipped=$((skipped + 1)); continue  # root reads a mode 000 file all the same
      fi
      case_name="$(basename "$prog") $name $kind"
      dir=$work/case && rm -rf "$dir"
      "$here/make_bad_texture.py" "$good" "$dir" "$name" "$kind"
      before=$(listing "$dir")
      limit=30
      [ -n "$phrase" ] || limit=3  # a taken texture: the program runs on
      set +e
      # A trivial script on stdin for the replay tool; the program ignores it.
      # SIGKILL, as the library's own handler for SIGTERM can abort.
      (cd "$dir" && echo frame | timeout -s KILL "$limit" "$prog" >"$work/out" 2>"$work/err")
      status=$?
      set -e
      tried=$((tried + 1))
      why=""
      if [ -z "$phrase" ]; then
        # The program runs until timeout kills it; the replay plays its frame.
        running=0
        [ "$(basename "$prog")" = portalwalk ] && running=137
        [ "$status" -eq "$running" ] || why="exit status $status, wanted $running"
        [ -z "$why" ] && grep -q "^portalwalk" "$work/err" && why="it said something"
      else
        [ "$status" -eq 1 ] || why="exit status $status, wanted 1"
        [ -z "$why" ] && [ "$(wc -l <"$work/err")" -ne 1 ] && why="stderr has $(wc -l <"$work/err") lines"
        [ -z "$why" ] && ! grep -qF "\"$name\": $phrase" "$work/err" && why="message lacks \"$name\": $phrase"
        [ -z "$why" ] && [ -s "$work/out" ] && why="wrote to stdout"
      fi
      [ -z "$why" ] && [ "$(listing "$dir")" != "$before" ] && why="the folder changed"
      [ -z "$why" ] && [ -n "$phrase" ] && refused=$((refused + 1))
      if [ -n "$why" ]; then
        failed=$((failed + 1))
        echo "FAIL $case_name: $why" >&2
        sed 's/^/  | /' "$work/err" >&2
      fi
      chmod -R u+rwx "$dir"
    done
  done
done
echo "bad textures: $tried cases tried, $refused refused as they should be, $failed failed," \
  "$skipped skipped (mode 000 cases, running as root)"
[ "$failed" -eq 0 ]
